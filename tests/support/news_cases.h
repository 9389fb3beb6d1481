#pragma once

#include <QTest>

// The news posts checked byte for byte: a form file in tests/data/TabSheet1 and the
// post it must give. Shared by the core test and the window test, so the two
// Form implementations cannot drift apart.
inline void addNewsPostRows()
{
    QTest::addColumn<QString>("formFile");
    QTest::addColumn<QString>("golden");
    const auto row = [](const char *name, const QString &golden) {
        QTest::newRow(name) << QStringLiteral("TabSheet1/%1.json").arg(QLatin1StringView(name))
                            << QStringLiteral("TabSheet1/%1.txt").arg(golden);
    };
    row("minimal", QStringLiteral("minimal"));
    row("without_nick", QStringLiteral("without_nick"));
    row("group_ignored", QStringLiteral("minimal"));
    row("full", QStringLiteral("full"));
    row("image_one_character", QStringLiteral("image_one_character"));
    row("comments_only_line_break", QStringLiteral("comments_only_line_break"));
    row("blank_source_and_date", QStringLiteral("blank_source_and_date"));
    row("outside_code_page", QStringLiteral("outside_code_page"));
    row("title_space_and_brackets", QStringLiteral("title_space_and_brackets"));
}

// Forms the news generator must refuse, and the field it highlights.
inline void addNewsRefusalRows()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("empty title") << QString() << QStringLiteral("B") << QStringLiteral("edt_nomenot");
    QTest::newRow("title checked first") << QString() << QString() << QStringLiteral("edt_nomenot");
    QTest::newRow("empty content") << QStringLiteral("A") << QString() << QStringLiteral("mem_conteudonot");
    QTest::newRow("content's first line empty")
        << QStringLiteral("A") << QStringLiteral("\nsegunda") << QStringLiteral("mem_conteudonot");
}
