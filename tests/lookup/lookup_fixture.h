#pragma once

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/lookup/lookup_session.h"
#include "link_test_server.h"

// The outside databases, played by a server on 127.0.0.1 that answers their
// documented paths with replies recorded in tests/data/<service>.
inline QByteArray recordedReplyIn(const QString &folder, const QString &name)
{
    QFile file(QStringLiteral(ROZEVUZ_TEST_DATA "/") + folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing recorded reply %s/%s", qPrintable(folder), qPrintable(name));
    return file.readAll();
}

inline LinkTestServer::Route jsonRouteIn(const QString &folder, const QString &file, int status = 200)
{
    return {.status = status, .contentType = "application/json;charset=utf-8", .body = recordedReplyIn(folder, file)};
}

// A server for one service, its replies in tests/data/<folder>, its base
// address at <root>.
struct RecordedService
{
    LinkTestServer server;
    QString folder;
    QString root;

    RecordedService(const QString &folder_, const QString &root_)
        : folder(folder_)
        , root(root_)
    {
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        if (!server.listen())
            qFatal("cannot listen on 127.0.0.1");
    }

    void add(const QString &path, const QString &file, int status = 200)
    {
        server.add(root + path, jsonRouteIn(folder, file, status));
    }

    QString base() const { return server.url(root); }
    lookup::SourceSettings settings() const { return {.key = {}, .base = QUrl(base()), .imageBase = {}}; }
};

// What one step of a session gave.
struct SessionAnswer
{
    QList<lookup::Candidate> candidates;
    std::optional<lookup::Fetched> fetched;
    std::optional<lookup::Failure> failure;
};

inline SessionAnswer waitForAnswer(lookup::Session &session, int timeoutMs = 5000)
{
    SessionAnswer answer;
    QSignalSpy searched(&session, &lookup::Session::searched);
    QSignalSpy fetched(&session, &lookup::Session::fetched);
    QSignalSpy failed(&session, &lookup::Session::failed);
    // No answer in time shows as an answer with nothing in it.
    if (!QTest::qWaitFor([&] { return !searched.isEmpty() || !fetched.isEmpty() || !failed.isEmpty(); }, timeoutMs))
        qWarning("the session did not answer within %d ms", timeoutMs);
    if (!searched.isEmpty())
        answer.candidates = searched.first().first().value<QList<lookup::Candidate>>();
    if (!fetched.isEmpty())
        answer.fetched = fetched.first().first().value<lookup::Fetched>();
    if (!failed.isEmpty())
        answer.failure = failed.first().first().value<lookup::Failure>();
    return answer;
}
