/*
 * Finds the pt_BR Hunspell files, keeps the member's personal word list on disk within fixed
 * limits, and stores the on/off switch in the config file. Speller owns a SpellChecker created
 * through the loaded module and caches each word's verdict in a hash. Every call that makes more
 * words acceptable clears that hash, since earlier verdicts may no longer hold. open finds the
 * dictionary before loading the module, and applies the personal list only once the checker
 * exists.
 */
#include "core/spelling/spelling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/files/ini_file.h"
#include "core/files/places.h"
#include "core/files/settings.h"
#include "core/spelling/spell_checker.h"
#include "core/spelling/spell_checker_loader.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

namespace spelling {

namespace {

QString dictionaryFolderOverride;
QString personalListOverride;

const QString dictionaryName = u"pt_BR"_s;
const QString iniSection = u"ortografia"_s;
const QString iniKey = u"ativo"_s;

// Past this many words the verdicts are forgotten and learnt again, so that a
// long session of pasted junk does not grow without end.
constexpr qsizetype maxRememberedVerdicts = 200'000;

QStringList dictionaryFolders()
{
    if (!dictionaryFolderOverride.isEmpty())
        return {dictionaryFolderOverride};
    return systemDictionaryFolders();
}

// The words of the list's bytes, up to the word limit.
QStringList wordsOf(const QByteArray &bytes)
{
    QStringList words;
    QSet<QString> seen;
    for (const QByteArray &line : bytes.split('\n')) {
        if (words.size() >= maxPersonalWords)
            break;
        // A new decoder is made for each line, so an invalid line leaves no error flag or half
        // character that would spoil the lines after it.
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
        // A "\r" before the newline is dropped, so a list saved with CRLF endings reads the same.
        const QString word = toUtf16.decode(line.endsWith('\r') ? line.chopped(1) : line);
        // Only the first occurrence of a repeated word is kept, so the list keeps its order.
        if (toUtf16.hasError() || !isListableWord(word) || seen.contains(word))
            continue;
        seen.insert(word);
        words.append(word);
    }
    return words;
}

QByteArray listBytes(const QStringList &words)
{
    QByteArray bytes;
    for (const QString &word : words)
        bytes += word.toUtf8() + '\n';
    return bytes;
}

bool offValue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    // The value is compared after trimming and lowercasing, so "NÃO" and " Off " turn the check
    // off; an empty or missing value means on.
    return v == u"0" || v == u"nao" || v == u"não" || v == u"false" || v == u"off";
}

} // namespace

DictionaryFiles findDictionary()
{
    for (const QString &folder : dictionaryFolders()) {
        const QDir dir(folder);
        const QString affix = dir.filePath(dictionaryName + u".aff"_s);
        const QString dictionary = dir.filePath(dictionaryName + u".dic"_s);
        // The first folder holding both files wins; a folder with only one of them is passed over.
        if (QFileInfo(affix).isFile() && QFileInfo(dictionary).isFile())
            return {affix, dictionary};
    }
    return {};
}

void setDictionaryFolderForTests(const QString &folder)
{
    dictionaryFolderOverride = folder;
}

QString personalListPath()
{
    if (!personalListOverride.isEmpty())
        return personalListOverride;
    return userDataFolder() + u"/dicionario-pessoal.txt"_s;
}

void setPersonalListPathForTests(const QString &path)
{
    personalListOverride = path;
}

bool isListableWord(QStringView word)
{
    if (word.isEmpty() || word.size() > maxWordLength)
        return false;
    for (QChar c : word) {
        // Surrogates are refused, so any character outside the Basic Multilingual Plane, such as
        // an emoji, makes the word unlistable.
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.isSurrogate() || c == QChar::ReplacementCharacter || c.isNull())
            return false;
    }
    return true;
}

QStringList readPersonalList(const QString &path)
{
    // A pipe or a device would block or never end: only a regular file is read.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.read(maxPersonalListBytes);
    // Cut at the limit, the last line may be half a word.
    if (!file.atEnd())
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return wordsOf(bytes);
}

QString addToPersonalList(const QString &path, const QString &word)
{
    if (!isListableWord(word))
        return withFullStop(u"A palavra \""_s + word + u"\" não pode entrar no dicionário pessoal"_s);
    // A list that exists but cannot be read is left alone rather than
    // replaced by one holding only the new word.
    if (QFileInfo::exists(path)) {
        QFile probe(path);
        // A path that exists but is a folder, a pipe or an unreadable file stops here.
        if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly))
            return withFullStop(u"Não foi possível ler o dicionário pessoal "_s + QDir::toNativeSeparators(path));
    }
    QStringList words = readPersonalList(path);
    // A word already listed counts as a success and leaves the file untouched.
    if (words.contains(word))
        return {};
    if (words.size() >= maxPersonalWords)
        return withFullStop(u"O dicionário pessoal "_s + QDir::toNativeSeparators(path) + u" já tem "_s
                            + QString::number(maxPersonalWords) + u" palavras"_s);
    words.append(word);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return withFullStop(u"Não foi possível criar a pasta "_s + QFileInfo(path).absolutePath());
    return writeFileAtomically(path, listBytes(words));
}

bool checkEnabled()
{
    // A missing file or key reads as an empty value, which is not an off value, so the check is
    // on.
    return !offValue(IniFile::load(configFilePath()).value(iniSection, iniKey));
}

QString setCheckEnabled(bool enabled)
{
    return writeIniValue(configFilePath(), iniSection, iniKey, enabled ? u"1"_s : u"0"_s);
}

std::unique_ptr<Speller> Speller::open(QString *error)
{
    const DictionaryFiles files = findDictionary();
    if (files.affix.isEmpty()) {
        *error = u"o dicionário de português do Brasil (hunspell-pt-br) não está instalado"_s;
        return nullptr;
    }
    const CreateSpellCheckerFunction create = loadSpellCheckerModule(error);
    if (!create)
        return nullptr;
    // The module hands over a plain pointer, and the unique_ptr takes ownership of it here.
    std::unique_ptr<SpellChecker> checker(create(files.affix, files.dictionary, error));
    if (!checker)
        return nullptr;
    auto speller = std::make_unique<Speller>(std::move(checker));
    // A list that cannot be read adds no words and is not reported as an error.
    speller->acceptPersonalList(personalListPath());
    return speller;
}

Speller::Speller(std::unique_ptr<SpellChecker> checker)
    : m_checker(std::move(checker))
{
}

Speller::~Speller() = default;

Speller::Verdict Speller::knownVerdict(const QString &word) const
{
    const auto it = m_verdicts.constFind(word);
    if (it == m_verdicts.cend())
        return Verdict::NotChecked;
    return *it ? Verdict::Correct : Verdict::Misspelled;
}

namespace {

constexpr QChar typographicApostrophe = u'\u2019';

// Phones and word processors type "d’água" with the typographic apostrophe;
// the dictionary spells its words with the plain one.
QString asTheDictionarySpells(const QString &word)
{
    return QString(word).replace(typographicApostrophe, u'\'');
}

} // namespace

bool Speller::isCorrect(const QString &word)
{
    // Verdicts are keyed by the word as typed, typographic apostrophe and all, while the
    // dictionary gets the plain form.
    const auto it = m_verdicts.constFind(word);
    if (it != m_verdicts.cend())
        return *it;
    // All verdicts are dropped at once when the limit is reached, not just the oldest ones.
    if (m_verdicts.size() >= maxRememberedVerdicts)
        m_verdicts.clear();
    const bool correct = m_checker->isCorrect(asTheDictionarySpells(word));
    m_verdicts.insert(word, correct);
    return correct;
}

QStringList Speller::suggestions(const QString &word)
{
    QStringList proposals = m_checker->suggestions(asTheDictionarySpells(word));
    // Offered back with the apostrophe the member typed.
    if (word.contains(typographicApostrophe)) {
        // This applies only when the member's word had the typographic apostrophe; then every
        // plain one in each proposal is swapped for it.
        for (QString &proposal : proposals)
            proposal.replace(u'\'', typographicApostrophe);
    }
    return proposals;
}

void Speller::ignore(const QString &word)
{
    // Nothing is written, so the word stays accepted only while this Speller lives.
    accept(word);
}

QString Speller::addToDictionary(const QString &word)
{
    // The word is accepted in the session only after the list was written, so a failed write
    // leaves both unchanged.
    const QString error = addToPersonalList(personalListPath(), word);
    if (error.isEmpty())
        accept(word);
    return error;
}

void Speller::acceptPersonalList(const QString &path)
{
    for (const QString &word : readPersonalList(path))
        m_checker->accept(word);
    // The cache is cleared because earlier Misspelled verdicts may now be wrong.
    m_verdicts.clear();
}

void Speller::accept(const QString &word)
{
    m_checker->accept(asTheDictionarySpells(word));
    // Other case forms of the word ("Fulano" after "fulano") change too.
    m_verdicts.clear();
}

} // namespace spelling
