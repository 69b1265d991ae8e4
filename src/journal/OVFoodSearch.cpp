/*
 * Finds the foods whose name contains all words of a query and hands them out in portions. The
 * constructor folds and splits the query; each findMatches() call then resumes where the last one
 * stopped, going through the main names first and the additional names after them. Plain ASCII
 * names are searched as bytes and other names as folded UTF-16, but both use one scoring formula.
 * Matches come back in the order of the names, with the score stored in each food as its
 * relevance, not sorted by it.
 */
#include "journal/OVFoodSearch.h"

#include "model/OVFood.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <algorithm>
#include <string_view>

namespace {

// With equal scores a main name outweighs an additional name tenfold: a score of 120 becomes a
// relevance of 1200 against 120.
constexpr float mainNameRelevanceFactor = 10;
constexpr float additionalNameRelevanceFactor = 1;

struct Character
{
    char32_t codePoint;
    qsizetype length; // in UTF-16 units: 2 for a surrogate pair
};

// The position must lie inside the text. A surrogate without its partner counts as one unit, so a
// caller stepping by the length always moves forward.
Character characterAt(const QString& text, qsizetype position)
{
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text.at(position + 1)), 2};
    return {first.unicode(), 1};
}

// Marks count as part of a word, so a letter whose accent has no composed form does not split the
// word in two.
bool belongsToWord(char32_t character)
{
    return QChar::isLetterOrNumber(character) || QChar::isMark(character);
}

bool isAscii(QChar character)
{
    return character.unicode() < 0x80;
}

bool isAsciiUpper(QChar character)
{
    return character >= u'A' && character <= u'Z';
}

// For ASCII text, which is already composed, the folded form.
QChar asciiLower(QChar character)
{
    return isAsciiUpper(character) ? QChar(character.unicode() + (u'a' - u'A')) : character;
}

// The score of a text of that length in which positionOfWord(index) finds each word (-1 for a word it lacks).
template <typename PositionOfWord>
float scoreForPositions(qsizetype textLength, qsizetype wordCount, const PositionOfWord& positionOfWord)
{
    // Without this check an empty text would lead to a division by zero in the last line.
    if (textLength == 0 || wordCount == 0)
        return 0;
    float score = 0;
    for (qsizetype index = 0; index < wordCount; ++index) {
        const qsizetype position = positionOfWord(index);
        // One missing word rejects the whole text, whatever the other words have scored.
        if (position < 0)
            return 0;
        if (index == 0 && position == 0)
            score += 100;
        if (index == 0)
            score += 10;
        // The first word at the very start earns 100 + 10 + 10; a later position adds only 10
        // divided by it. For "apple pie" and the words "apple" and "pie" that is 120 + 10/6, and
        // with 1000/9 = 111 for the length about 232.7.
        score = position == 0 ? score + 10 : float(double(score) + 10.0 / double(position));
    }
    // Shorter texts score higher. The division is between integers, so texts longer than 1000
    // units get nothing for their length.
    return score + float(1000 / textLength);
}

std::string_view bytesOf(const QByteArray& bytes)
{
    // The view does not own the bytes, so the array must outlive it.
    return {bytes.constData(), size_t(bytes.size())};
}

} // namespace

std::shared_ptr<OVFoodSearch> OVFoodSearch::foodSearchWithFoods(std::shared_ptr<OVSearchableFoods> foods,
                                                                const QString& query)
{
    // The count is read before the pointer is moved away in the next statement.
    Log::debug(lcJournal, QStringLiteral("foods: %1").arg(foods->foodCount()));
    return std::make_shared<OVFoodSearch>(std::move(foods), query);
}

OVFoodSearch::OVFoodSearch(std::shared_ptr<OVSearchableFoods> foods, const QString& query)
    : m_foods(std::move(foods))
    , m_searchWords(searchWordsFromString(query))
{
    std::vector<QByteArray> asciiWords;
    for (const QString& word : std::as_const(m_searchWords))
        asciiWords.push_back(asciiBytes(word));
    // A word with a non-ASCII letter cannot occur in an ASCII name. A single such word therefore
    // leaves the byte words unset, and scoreForName() then rejects ASCII names without searching
    // them.
    if (std::none_of(asciiWords.cbegin(), asciiWords.cend(), [](const QByteArray& word) { return word.isNull(); }))
        m_asciiSearchWords = std::move(asciiWords);
    m_foods->beginSearch();
}

OVFoodSearch::OVFoodSearch(QList<OVFood*> foods, const QString& query)
    : OVFoodSearch(std::make_shared<OVSearchableFoods>(std::move(foods)), query)
{}

QList<OVFood*> OVFoodSearch::findMatches(qsizetype count)
{
    OV_ASSERT(count > 0, QStringLiteral("count > 0"));
    // A call serves one phase only. The one that finishes the main names can return fewer matches
    // than asked for, or none, while the additional names are still to come, so callers should go
    // by moreMatchesAvailable().
    if (!m_mainPhase.done)
        return collectMatches(m_mainPhase, m_foods->mainNames(), mainNameRelevanceFactor, count);
    if (!m_additionalPhase.done)
        return collectMatches(m_additionalPhase, m_foods->additionalNames(), additionalNameRelevanceFactor, count);
    return {};
}

bool OVFoodSearch::moreMatchesAvailable() const
{
    return !m_mainPhase.done || !m_additionalPhase.done;
}

QList<OVFood*> OVFoodSearch::collectMatches(Phase& phase, const std::vector<OVSearchableFoods::Name>& names,
                                            float relevanceFactor, qsizetype count)
{
    std::vector<qsizetype> foodIndexes;
    std::vector<float> scores;
    const qsizetype nameCount = qsizetype(names.size());
    while (phase.nextIndex < nameCount && qsizetype(foodIndexes.size()) < count) {
        // The index moves on before the name is judged, so the next call starts after this name
        // whether or not it matched.
        const OVSearchableFoods::Name& name = names[phase.nextIndex++];
        const float score = scoreForName(name);
        // The score is tested first, so a food is offered to markHit() only for a name that
        // matches.
        if (score > 0 && m_foods->markHit(name.foodIndex)) {
            foodIndexes.push_back(name.foodIndex);
            scores.push_back(score);
        }
    }
    // Checked after the loop, so a list whose last name also filled the portion is done at once,
    // and an empty list is done at the first call.
    if (phase.nextIndex == nameCount)
        phase.done = true;
    const QList<OVFood*> foods = m_foods->hitFoods(foodIndexes);
    QList<OVFood*> matches;
    matches.reserve(foods.size());
    for (qsizetype match = 0; match < foods.size(); ++match) {
        // Entries can be null and are skipped, so a portion may be smaller than the number of
        // hits. The score is taken by the entry's position, which relies on hitFoods() keeping the
        // order of the indexes.
        if (OVFood* food = foods.at(match)) {
            food->setRelevance(scores[size_t(match)] * relevanceFactor);
            matches.append(food);
        }
    }
    return matches;
}

QStringList OVFoodSearch::searchWordsFromString(const QString& text)
{
    // Folding comes before splitting, since the word positions below refer to the folded text.
    // "Apple-Pie 2" gives "apple", "pie" and "2".
    const QString folded = foldedText(text);
    QStringList words;
    qsizetype wordStart = -1;
    qsizetype position = 0;
    while (position < folded.size()) {
        const Character character = characterAt(folded, position);
        if (!belongsToWord(character.codePoint)) {
            if (wordStart >= 0)
                words.append(folded.sliced(wordStart, position - wordStart));
            wordStart = -1;
        } else if (wordStart < 0) {
            wordStart = position;
        }
        position += character.length;
    }
    // A word that runs to the end of the text meets no separator in the loop and is added here.
    if (wordStart >= 0)
        words.append(folded.sliced(wordStart));
    Log::debug(lcJournal, QStringLiteral("words: (%1)").arg(words.join(QStringLiteral(", "))));
    return words;
}

float OVFoodSearch::scoreForString(const QString& text, const QStringList& words)
{
    // The words must already be folded. Positions come from the folded text, but the length is
    // that of the text as given, because composing can shorten it.
    return scoreForFoldedText(foldedText(text), text.size(), words);
}

float OVFoodSearch::scoreForFoldedText(const QString& folded, qsizetype storedLength, const QStringList& words)
{
    return scoreForPositions(storedLength, words.size(),
                             [&](qsizetype index) { return folded.indexOf(words.at(index)); });
}

float OVFoodSearch::scoreForAsciiText(const QByteArray& text, const std::vector<QByteArray>& words)
{
    const std::string_view bytes = bytesOf(text);
    return scoreForPositions(text.size(), qsizetype(words.size()), [&](qsizetype index) {
        const size_t position = bytes.find(bytesOf(words[size_t(index)]));
        // npos is the largest size_t, so it is turned into the -1 that the scoring takes as a
        // missing word.
        return position == std::string_view::npos ? qsizetype(-1) : qsizetype(position);
    });
}

float OVFoodSearch::scoreForName(const OVSearchableFoods::Name& name) const
{
    // Null, not merely empty, marks a name that has no ASCII form and must be searched in its
    // folded text.
    if (name.asciiText.isNull())
        return scoreForFoldedText(name.foldedText, name.storedLength, m_searchWords);
    return m_asciiSearchWords ? scoreForAsciiText(name.asciiText, *m_asciiSearchWords) : 0;
}

QByteArray OVFoodSearch::asciiBytes(const QString& text)
{
    // The null result is the sign for non-ASCII text that the constructor and scoreForName() test
    // for, so an empty text has to come back non-null.
    if (!std::all_of(text.cbegin(), text.cend(), isAscii))
        return {};
    QByteArray bytes = text.toLatin1();
    // An empty text is ASCII too.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

// QString::toLower() takes about a microsecond for a name of 40 letters, more than all the rest of a search per
// name: text in plain ASCII, which is already composed, is lower-cased here.
QString OVFoodSearch::foldedText(const QString& text)
{
    // Composing first makes an "e" followed by a combining accent equal to the single letter "é",
    // so both spellings match.
    if (!std::all_of(text.cbegin(), text.cend(), isAscii))
        return text.normalized(QString::NormalizationForm_C).toLower();
    const qsizetype firstUpper = std::find_if(text.cbegin(), text.cend(), isAsciiUpper) - text.cbegin();
    // Text without capitals is returned as it is, sharing its data; only a text that changes is
    // copied, by the call to data() below.
    if (firstUpper == text.size())
        return text;
    QString folded = text;
    QChar* characters = folded.data();
    for (qsizetype index = firstUpper; index < folded.size(); ++index)
        characters[index] = asciiLower(characters[index]);
    return folded;
}

std::optional<QList<OVFood*>> OVFoodSearch::findFoodsWithPredicate(const store::Predicate& predicate,
                                                                   store::ObjectContext* context, Error* error)
{
    store::FetchRequest request(OVFood::entityName);
    request.predicate = predicate;
    const std::optional<QList<store::ManagedObject*>> records = context->execute(request, error);
    // A failed fetch gives no list at all, while a fetch that matches nothing gives an empty one.
    if (!records)
        return std::nullopt;
    return store::recordsAs<OVFood>(*records);
}
