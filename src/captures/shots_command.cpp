/*
 * Runs the shots command. It parses the words after "shots", checks that the video is a file,
 * loads the frames module, opens the video and takes one round of candidates. It then saves the
 * picked pictures as PNG, prints each written path to `out` and sends messages to `err`.
 */
#include "captures/shots_command.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include "captures/frame_images.h"
#include "core/frames/frame_choice.h"
#include "core/frames/frames_loader.h"
#include "core/text/printable_text.h"

using namespace Qt::StringLiterals;

namespace {

const QString usage = u"uso: rozevuz shots VIDEO [-n N] -o PASTA"_s;

// Every text from the member or the decoder is cut to a printable excerpt of at most 300
// characters before it reaches `err`.
QString shown(const QString &text)
{
    return printableExcerpt(text, 300);
}

struct Arguments
{
    QString video;
    QString folder;
    int count = 4;
};

// Options and words may come in any order. "-n" and "-o" each take the next word, so "-o -n" sets
// the folder to "-n", and a lone "-" counts as a word. Exactly one word, the video, and a folder
// are needed.
bool parseArguments(const QStringList &args, Arguments &parsed, QString &error)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"-n" || a == u"-o") {
            if (i + 1 >= args.size()) {
                error = a + u" pede um valor; "_s + usage;
                return false;
            }
            const QString value = args.at(++i);
            if (a == u"-o") {
                parsed.folder = value;
                continue;
            }
            bool ok = false;
            parsed.count = value.toInt(&ok);
            if (!ok || parsed.count <= 0) {
                error = u"-n pede um número maior que zero"_s;
                return false;
            }
        } else if (a.startsWith(u'-') && a.size() > 1) {
            error = u"argumento inesperado: "_s + a;
            return false;
        } else {
            words.append(a);
        }
    }
    if (words.size() != 1 || parsed.folder.isEmpty()) {
        error = usage;
        return false;
    }
    parsed.video = words.first();
    return true;
}

// The good pictures first, then blank ones if the video has nothing better,
// given back in the order of the video.
QList<frames::Picture> pick(QList<frames::Candidate> candidates, int count)
{
    // stable_partition keeps the chooser's order within the good and the blank candidates, so the
    // first `count` prefer good ones. The sort then restores time order: for 10 blank, 20 good and
    // 30 good with count 2, this gives 20 and 30.
    std::stable_partition(candidates.begin(), candidates.end(), [](const frames::Candidate &c) { return c.good; });
    candidates = candidates.mid(0, count);
    std::sort(candidates.begin(), candidates.end(),
              [](const frames::Candidate &a, const frames::Candidate &b) { return a.frame.timeMs < b.frame.timeMs; });
    QList<frames::Picture> pictures;
    for (const frames::Candidate &c : candidates)
        pictures.append({frames::toImage(c.frame), c.frame.timeMs});
    return pictures;
}

} // namespace

int runShotsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Arguments parsed;
    QString error;
    if (!parseArguments(args, parsed, error)) {
        err << u"rozevuz shots: "_s << shown(error) << u'\n';
        return 2;
    }
    if (!QFileInfo(parsed.video).isFile()) {
        err << u"rozevuz shots: "_s << shown(parsed.video) << u": arquivo não encontrado\n"_s;
        return 2;
    }
    const OpenVideoFunction openVideo = loadFramesModule(&error);
    if (!openVideo) {
        err << u"rozevuz shots: o módulo de capturas do vídeo não pôde ser carregado ("_s << shown(error)
            << u")\n"_s;
        return 3;
    }
    const std::unique_ptr<VideoFrameSource> video(openVideo(parsed.video, &error));
    if (!video) {
        err << u"rozevuz shots: "_s << shown(parsed.video) << u": "_s << shown(error) << u'\n';
        return 2;
    }
    // At least roundSize candidates are asked for even when -n is smaller, so pick has more than N
    // to choose good ones from.
    const QList<frames::Candidate> candidates =
        frames::chooseRound(*video, std::max(frames::roundSize, parsed.count), &error);
    if (candidates.isEmpty()) {
        err << u"rozevuz shots: "_s << shown(parsed.video) << u": nenhuma imagem ("_s
            << shown(error) << u")\n"_s;
        return 2;
    }
    // A short video only gets a warning; the pictures it has are still saved, and the command can
    // still end with 0.
    if (candidates.size() < parsed.count) {
        err << u"rozevuz shots: "_s << shown(parsed.video) << u": o vídeo é curto demais para "_s << parsed.count
            << u" imagens diferentes; só "_s << candidates.size() << u'\n';
    }
    QStringList written;
    const QString failure = frames::savePictures(pick(candidates, parsed.count), parsed.video, parsed.folder, &written);
    // Paths written before a failed write are still printed.
    for (const QString &path : written)
        out << path << u'\n';
    if (!failure.isEmpty()) {
        err << u"rozevuz shots: "_s << shown(failure) << u'\n';
        return 3;
    }
    return 0;
}
