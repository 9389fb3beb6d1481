// The list of sources and the list of image hosts: each names its members
// once, finds them by the names the tabs and config.ini use, and the README
// gives each one's [fontes] address with its default.
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

#include "core/lookup/sources.h"
#include "core/tabs/tabs.h"
#include "core/upload/hosts.h"

using namespace Qt::StringLiterals;

namespace {

// The README with its lines joined, so a phrase broken over two lines is found.
QString readme()
{
    QFile file(QStringLiteral(ROZEVUZ_SOURCE_DIR "/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

QString documented(const QString &key, const QUrl &address)
{
    return u'`' + key + u"` (default `"_s + address.toString() + u'`';
}

} // namespace

class TestRegistries : public QObject
{
    Q_OBJECT

private slots:
    void sourcesAreFoundByTheirIds()
    {
        QSet<QString> ids;
        for (const lookup::Source *source : lookup::sources()) {
            QVERIFY2(!ids.contains(source->id()), qPrintable(source->id()));
            ids.insert(source->id());
            QCOMPARE(lookup::findSource(source->id()), source);
        }
        QCOMPARE(lookup::findSource(u"nenhuma"_s), nullptr);
    }

    void everyTabsSourceIsListed()
    {
        for (const TabDef *tab : contentTabs()) {
            if (tab->lookup)
                QVERIFY2(lookup::findSource(tab->lookup->source), qPrintable(tab->lookup->source));
        }
    }

    // One key item per key: the movie and the series sources share TMDB's,
    // and the keyless sources have none.
    void keyedSourcesAreOnePerKey()
    {
        const QList<const lookup::Source *> keyed = lookup::keyedSources();
        for (const lookup::Source *source : lookup::sources()) {
            const auto sameKey = [source](const lookup::Source *k) { return k->keyName() == source->keyName(); };
            const qsizetype items = std::count_if(keyed.cbegin(), keyed.cend(), sameKey);
            QCOMPARE(items, source->keyName().isEmpty() ? 0 : 1);
        }
        const lookup::Source *movies = lookup::findSource(u"tmdb-movie"_s);
        const lookup::Source *series = lookup::findSource(u"tmdb-tv"_s);
        QCOMPARE(series->keyName(), movies->keyName());
        QVERIFY(keyed.contains(movies));
        QVERIFY(!keyed.contains(series));
    }

    void hostsAreFoundByTheirIds()
    {
        QSet<QString> ids;
        for (const upload::ImageHost *host : upload::knownHosts()) {
            QVERIFY2(!ids.contains(host->id()), qPrintable(host->id()));
            ids.insert(host->id());
            QCOMPARE(upload::findHost(host->id().toUpper()), host);
            QCOMPARE(host->keySite().isEmpty(), host->keyName().isEmpty());
        }
        QCOMPARE(upload::findHost(u"nenhum"_s), nullptr);
    }

    // The settings window's key fields: the hosts that want a key, in the
    // list's order, and no other.
    void keyedHostsAreThoseThatWantAKey()
    {
        const QList<const upload::ImageHost *> keyed = upload::keyedHosts();
        qsizetype next = 0;
        for (const upload::ImageHost *host : upload::knownHosts()) {
            if (host->keyName().isEmpty()) {
                QVERIFY2(!keyed.contains(host), qPrintable(host->id()));
                continue;
            }
            QVERIFY2(next < keyed.size() && keyed.at(next) == host, qPrintable(host->id()));
            ++next;
        }
        QCOMPARE(next, keyed.size());
        QVERIFY(keyed.contains(upload::findHost(u"imgbb"_s)));
        QVERIFY(!keyed.contains(upload::findHost(u"catbox"_s)));
    }

    void readmeGivesEveryAddressAndItsDefault()
    {
        const QString text = readme();
        QVERIFY(!text.isEmpty());
        for (const lookup::Source *source : lookup::sources()) {
            const QString base = documented(source->baseKey(), source->defaultBase());
            QVERIFY2(text.contains(base), qPrintable(base));
            if (!source->imageBaseKey().isEmpty()) {
                const QString images = documented(source->imageBaseKey(), source->defaultImageBase());
                QVERIFY2(text.contains(images), qPrintable(images));
            }
        }
        for (const upload::ImageHost *host : upload::knownHosts()) {
            const QString base = documented(host->id(), host->defaultBase());
            QVERIFY2(text.contains(base), qPrintable(base));
        }
    }
};

QTEST_GUILESS_MAIN(TestRegistries)
#include "test_registries.moc"
