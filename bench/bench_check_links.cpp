// `rozevuz check --links` on posts of 1 MB and 10 MB, an address in every
// kilobyte or so, each address its own: once with every address answering
// (a local server, bench_server.h) and once with every one refused (a port
// nobody listens on). Runs interleaved; prints the medians and the 10 MB
// time against ten times the 1 MB one, beside the goal (at most 1.1: ten
// times the post, at most eleven times the time). Asserts nothing.
//
//   build/bench/bench_check_links [RUNS]     (default 3)

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "bench_server.h"
#include "child_run.h"

using namespace Qt::StringLiterals;

namespace {

// A port of 127.0.0.1 that refuses: bound for a moment, then let go.
int refusingPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A post of about `size` bytes: lines of a movie post's kind, a picture
// address of its own every twenty lines.
QByteArray postOfSize(qsizetype size, const QByteArray &base)
{
    const QList<QByteArray> lines = {
        "[tdkv]Tamanho:[/tdkv][tdkv]700 MB[/tdkv]",
        "Sinopse: uma hist\xf3ria de a\xe7\xe3o e ver\xe3o na cidade, com aspas e mais texto.",
        "[tdkv]V\xed" "deo:[/tdkv][tdkv]XviD 1.1.2 - 640x272 - 23,976 fps[/tdkv]",
    };
    QByteArray post;
    post.reserve(size + 256);
    for (qsizetype i = 0; post.size() < size; ++i) {
        if (i % 20 == 0)
            post += "[shot]" + base + "/img/" + QByteArray::number(i) + ".png[/shot]\r\n";
        else
            post += lines.at(i % lines.size()) + "\r\n";
    }
    return post;
}

QString writePost(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the post");
    return file.fileName();
}

void benchCase(const char *what, const QString &small, const QString &large, const QString &folder, int runs,
               int expectedStatus)
{
    std::vector<double> at1, at10;
    for (int run = 0; run < runs; ++run) {
        for (const auto &[post, times] : {std::pair{small, &at1}, std::pair{large, &at10}}) {
            const ChildRun result = runChild({QStringLiteral(ROZEVUZ_BINARY), u"check"_s, u"--links"_s, post}, folder);
            if (result.status != expectedStatus)
                qFatal("check --links ended with %d, not %d", result.status, expectedStatus);
            times->push_back(result.ms);
        }
    }
    const double ratio = median(at10) / median(at1);
    std::printf("%-22s 1 MB %9.1f ms, 10 MB %9.1f ms (medians of %d): 10 MB = %.2f x the 1 MB time "
                "(goal: at most 11 x)\n",
                what, median(at1), median(at10), runs, ratio);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTemporaryDir dir;
    BenchServer server;
    const QByteArray good = server.url("");
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(refusingPort());
    constexpr qsizetype megabyte = 1 << 20;
    benchCase("addresses answering", writePost(dir.path(), u"good1.txt"_s, postOfSize(megabyte, good)),
              writePost(dir.path(), u"good10.txt"_s, postOfSize(10 * megabyte, good)), dir.path(), runs, 0);
    benchCase("addresses refused", writePost(dir.path(), u"bad1.txt"_s, postOfSize(megabyte, refused)),
              writePost(dir.path(), u"bad10.txt"_s, postOfSize(10 * megabyte, refused)), dir.path(), runs, 1);
    return 0;
}
