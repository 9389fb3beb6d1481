// The spelling dictionary: Hunspell, in a module of its own so that the
// program links it only when a member first writes in a checked field.

#include <hunspell/hunspell.hxx>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

#include "core/spelling/spell_checker.h"

using namespace Qt::StringLiterals;

namespace {

// Hunspell names the encoding as its .aff file's SET line writes it
// ("UTF-8", "ISO8859-1"); Qt spells the same ones its own way.
// The name Hunspell opens. On Windows it takes one that starts with \\?\ as
// UTF-8 and opens it through the wide API, so a folder with accents works;
// any other it would read in the ANSI code page.
QByteArray hunspellPath(const QString &path)
{
#ifdef Q_OS_WIN
    return "\\\\?\\" + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QByteArray qtEncodingName(const std::string &hunspellName)
{
    QByteArray name = QByteArray::fromStdString(hunspellName).toUpper();
    name.replace('_', '-');
    if (name == "UTF8")
        return "UTF-8";
    if (name.startsWith("ISO8859-"))
        name.insert(3, '-');
    return name;
}

class HunspellChecker final : public SpellChecker
{
public:
    HunspellChecker(std::unique_ptr<Hunspell> hunspell, const QByteArray &encoding)
        : m_hunspell(std::move(hunspell)), m_encoder(encoding.constData()), m_decoder(encoding.constData())
    {
    }

    bool valid() const { return m_encoder.isValid() && m_decoder.isValid(); }

    bool isCorrect(const QString &word) override
    {
        std::string encoded;
        // A word the dictionary's encoding cannot hold ("日本" in a Latin-1
        // dictionary) is not Portuguese: nothing to say about it.
        if (!encode(word, encoded))
            return true;
        return m_hunspell->spell(encoded);
    }

    QStringList suggestions(const QString &word) override
    {
        std::string encoded;
        if (!encode(word, encoded))
            return {};
        QStringList list;
        for (const std::string &s : m_hunspell->suggest(encoded))
            list.append(m_decoder.decode(QByteArray::fromStdString(s)));
        return list;
    }

    void accept(const QString &word) override
    {
        std::string encoded;
        if (encode(word, encoded))
            m_hunspell->add(encoded);
    }

private:
    bool encode(const QString &word, std::string &encoded)
    {
        const QByteArray bytes = m_encoder.encode(word);
        if (m_encoder.hasError()) {
            m_encoder.resetState();
            return false;
        }
        encoded = bytes.toStdString();
        return true;
    }

    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SpellChecker *
rozevuz_create_spell_checker(const QString &affixPath, const QString &dictionaryPath, QString *error)
{
    // Hunspell reads a missing file as an empty dictionary without a word of
    // complaint, so the files are looked at first.
    for (const QString &path : {affixPath, dictionaryPath}) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            *error = u"dicionário não encontrado: "_s + path;
            return nullptr;
        }
    }
    auto hunspell = std::make_unique<Hunspell>(hunspellPath(affixPath).constData(),
                                               hunspellPath(dictionaryPath).constData());
    const QByteArray encoding = qtEncodingName(hunspell->get_dict_encoding());
    auto checker = std::make_unique<HunspellChecker>(std::move(hunspell), encoding);
    if (!checker->valid()) {
        *error = u"codificação do dicionário não suportada: "_s + QString::fromLatin1(encoding);
        return nullptr;
    }
    return checker.release();
}
