/*
 * Reads the number at the start of a text in two steps: leadingNumberText finds its extent and
 * copies it in the narrow form that std::from_chars accepts, and from_chars converts it without
 * regard to the locale. The callers then settle what from_chars reports as an error. Integers take
 * the limit on the side of their sign, floating-point values become infinite or 0 as isTooLarge
 * decides, and a text without a number gives 0.
 */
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

// Returns `from` itself when no digit stands there, which is how the caller detects a missing
// fraction or exponent.
qsizetype endOfDigits(QStringView text, qsizetype from)
{
    while (from < text.size() && isAsciiDigit(text[from]))
        ++from;
    return from;
}

// The leading number of `text` in the form std::from_chars reads ("-" instead of a sign, no "+", a lower-case
// exponent mark), or an empty string when the text does not start with one. An exponent counts only when digits
// follow the "e". The extent is found first and the characters are copied at once: the builders read hundreds of
// thousands of numbers.
std::string leadingNumberText(QStringView text, NumberForm form)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Starts after the sign, so a "+", which from_chars refuses, is left out of the copy.
    const qsizetype begin = i;
    i = endOfDigits(text, i);
    bool hasDigits = i > begin;
    if (form == NumberForm::FloatingPoint) {
        if (i < text.size() && text[i] == u'.') {
            const qsizetype fractionBegin = i + 1;
            i = endOfDigits(text, fractionBegin);
            // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
            hasDigits = hasDigits || i > fractionBegin;
        }
        if (hasDigits && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
            qsizetype exponentBegin = i + 1;
            if (exponentBegin < text.size() && (text[exponentBegin] == u'+' || text[exponentBegin] == u'-'))
                ++exponentBegin;
            // `i` moves past the exponent mark only if digits follow, so "2e" and "2e+x" both read
            // as 2.
            if (const qsizetype exponentEnd = endOfDigits(text, exponentBegin); exponentEnd > exponentBegin)
                i = exponentEnd;
        }
    }
    if (!hasDigits)
        return {};

    const QStringView digits = text.sliced(begin, i - begin);
    // Filling with "-" puts the sign of a negative number in place; the copied digits overwrite
    // the rest.
    std::string number(size_t(digits.size()) + (negative ? 1 : 0), '-');
    char* out = number.data() + (negative ? 1 : 0);
    for (const QChar character : digits)
        *out++ = character == u'E' ? 'e' : static_cast<char>(character.unicode());
    return number;
}

// For a number from_chars found out of range: whether it is too large (rather than too close to 0), judged by
// the decimal power of its first significant digit.
bool isTooLarge(const std::string& number)
{
    const std::size_t exponentAt = number.find('e');
    const std::string mantissa = number.substr(0, exponentAt);
    // The clamp leaves room to add the digit's power below without overflowing long, however large
    // the written exponent is.
    const long exponent =
        exponentAt == std::string::npos
            ? 0
            : std::clamp(std::strtol(number.c_str() + exponentAt + 1, nullptr, 10), -1'000'000L, 1'000'000L);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string::npos)
        return false;
    // The power of ten of the first significant digit: 2 for the 1 in "123", -3 for the 5 in
    // "0.005". A leading minus shifts both positions alike and does not change the difference.
    const long power = firstSignificant < point ? static_cast<long>(point - firstSignificant - 1)
                                                : -static_cast<long>(firstSignificant - point);
    // "1e400" gives 0 + 400 and is too large; "0.005e-400" gives -403 and is too close to 0.
    return power + exponent > 0;
}

template <typename Floating> Floating leadingFloating(QStringView text)
{
    const std::string number = leadingNumberText(text, NumberForm::FloatingPoint);
    Floating value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves `value` unchanged when the number is out of range, so the result is
        // chosen here: "-1e400" becomes minus infinity.
        const Floating limit = isTooLarge(number) ? std::numeric_limits<Floating>::infinity() : Floating(0);
        return number.front() == '-' ? -limit : limit;
    }
    // An empty string, meaning no leading number, makes from_chars fail with invalid_argument and
    // ends here as 0.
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
    // Every decimal point of the locale becomes "." in a copy, and one typed as "." stays. "2,5,1"
    // turns into "2.5.1" and reads as 2.5, since reading stops at the second point.
    return leadingFloat(text.toString().replace(decimalPoint, QStringLiteral(".")));
}

// Reading at 64 bits and then clamping makes "3000000000" give 2147483647 instead of a wrapped
// value.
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
