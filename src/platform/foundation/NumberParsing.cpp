#include "platform/foundation/NumberParsing.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

enum class NumberForm
{
    Integer,
    FloatingPoint
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The leading number of `text` in the form std::from_chars reads ("-" instead of a sign, no "+"), or an empty
// string when the text does not start with one. An exponent counts only when digits follow the "e".
std::string leadingNumberText(QStringView text, NumberForm form)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    const auto takeDigits = [&] {
        const qsizetype start = i;
        while (i < text.size() && isAsciiDigit(text[i]))
            number += static_cast<char>(text[i++].unicode());
        return i > start;
    };
    bool hasDigits = takeDigits();
    if (form == NumberForm::Integer)
        return hasDigits ? number : std::string();

    if (i < text.size() && text[i] == u'.') {
        ++i;
        number += '.';
        hasDigits = takeDigits() || hasDigits;
    }
    if (!hasDigits)
        return {};
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype exponentStart = i + 1;
        std::string exponent = "e";
        if (exponentStart < text.size() && (text[exponentStart] == u'+' || text[exponentStart] == u'-')) {
            if (text[exponentStart] == u'-')
                exponent += '-';
            ++exponentStart;
        }
        if (exponentStart < text.size() && isAsciiDigit(text[exponentStart])) {
            number += exponent;
            i = exponentStart;
            takeDigits();
        }
    }
    return number;
}

// For a number from_chars found out of range: whether it is too large (rather than too close to 0), judged by
// the decimal power of its first significant digit.
bool isTooLarge(const std::string& number)
{
    const std::size_t exponentAt = number.find('e');
    const std::string mantissa = number.substr(0, exponentAt);
    const long exponent =
        exponentAt == std::string::npos
            ? 0
            : std::clamp(std::strtol(number.c_str() + exponentAt + 1, nullptr, 10), -1'000'000L, 1'000'000L);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string::npos)
        return false;
    const long power = firstSignificant < point ? static_cast<long>(point - firstSignificant - 1)
                                                : -static_cast<long>(firstSignificant - point);
    return power + exponent > 0;
}

template <typename Floating> Floating leadingFloating(QStringView text)
{
    const std::string number = leadingNumberText(text, NumberForm::FloatingPoint);
    Floating value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        const Floating limit = isTooLarge(number) ? std::numeric_limits<Floating>::infinity() : Floating(0);
        return number.front() == '-' ? -limit : limit;
    }
    return error == std::errc() ? value : Floating(0);
}

} // namespace

double NumberParsing::leadingDouble(QStringView text)
{
    return leadingFloating<double>(text);
}

float NumberParsing::leadingFloat(QStringView text)
{
    return leadingFloating<float>(text);
}

float NumberParsing::leadingLocalizedFloat(QStringView text)
{
    const QString decimalPoint = QLocale().decimalPoint();
    if (decimalPoint == u'.')
        return leadingFloat(text);
    return leadingFloat(text.toString().replace(decimalPoint, QStringLiteral(".")));
}

int NumberParsing::leadingInt(QStringView text)
{
    return static_cast<int>(
        std::clamp<qint64>(leadingInt64(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 NumberParsing::leadingInt64(QStringView text)
{
    const std::string number = leadingNumberText(text, NumberForm::Integer);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return number.front() == '-' ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return error == std::errc() ? value : 0;
}

bool NumberParsing::isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
