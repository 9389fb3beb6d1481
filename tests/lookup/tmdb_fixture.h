#pragma once

#include "lookup_fixture.h"

// A movie database on 127.0.0.1 answering the documented paths with the
// recorded replies in tests/data/tmdb.
inline QByteArray recordedReply(const QString &name)
{
    return recordedReplyIn(QStringLiteral("tmdb"), name);
}

inline LinkTestServer::Route jsonRoute(const QString &file, int status = 200)
{
    return jsonRouteIn(QStringLiteral("tmdb"), file, status);
}

struct TmdbServer
{
    LinkTestServer server;

    TmdbServer()
    {
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        if (!server.listen())
            qFatal("cannot listen on 127.0.0.1");
    }

    void add(const QString &path, const QString &file, int status = 200)
    {
        server.add(QStringLiteral("/3") + path, jsonRoute(file, status));
    }

    // The standard replies: a movie by title, by IMDb id and by details, a
    // movie with no Portuguese synopsis, a series and one of its seasons.
    void addRecordedReplies()
    {
        add(QStringLiteral("/search/movie"), QStringLiteral("search_movie_cidade_de_deus.json"));
        add(QStringLiteral("/find/tt0317248"), QStringLiteral("find_tt0317248.json"));
        add(QStringLiteral("/movie/598"), QStringLiteral("movie_598.json"));
        add(QStringLiteral("/movie/4242"), QStringLiteral("movie_4242.json"));
        add(QStringLiteral("/search/tv"), QStringLiteral("search_tv_breaking_bad.json"));
        add(QStringLiteral("/tv/1396"), QStringLiteral("tv_1396.json"));
        add(QStringLiteral("/tv/1396/season/2"), QStringLiteral("tv_1396_season_2.json"));
    }

    lookup::SourceSettings settings(const QString &key = QStringLiteral("0123456789abcdef0123456789abcdef")) const
    {
        return {.key = key, .base = QUrl(server.url(QStringLiteral("/3"))),
                .imageBase = QUrl(server.url(QStringLiteral("/t/p")))};
    }

    QString imageAddress(const QString &sizeAndPath) const { return server.url(QStringLiteral("/t/p") + sizeAndPath); }
};

