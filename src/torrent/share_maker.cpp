// The sharing section's module: the one pass over the release's bytes
// (OpenSSL's SHA-1, MD4 and SHA-256) and the .torrent built from those hashes
// by libtorrent, the field's reference library, so that the file is what it
// writes. The program links neither; it loads this the first time a .torrent
// or an ed2k link is asked for.

#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/magnet_uri.hpp>
#include <libtorrent/torrent_info.hpp>

#include <QHash>

#include <algorithm>

#include "core/share/share_job.h"
#include "torrent/hash_engine.h"

namespace {

namespace lt = libtorrent;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString hexOf(const lt::sha1_hash &hash)
{
    return QString::fromLatin1(QByteArray(hash.data(), int(hash.size())).toHex());
}

StreamFile streamFile(const ShareFile &file)
{
    return {file.path.toStdString(), file.size, file.modifiedNs, false};
}

QString torrentPath(const ShareJob &job, const ShareFile &file)
{
    return job.singleFile ? job.name : job.name + u'/' + file.name;
}

ShareFailure failureOf(HashFailure failure)
{
    switch (failure) {
    case HashFailure::Open: return ShareFailure::Open;
    case HashFailure::Read: return ShareFailure::Read;
    case HashFailure::Shrank: return ShareFailure::Shrank;
    case HashFailure::Changed: return ShareFailure::Changed;
    case HashFailure::None: break;
    }
    return ShareFailure::None;
}

// The pass and what it found, in the job's own terms.
struct Pass
{
    HashPlan plan;
    std::vector<int> jobIndex; // per stream file: the job's file, or -1 for a pad
    HashOutput output;
};

bool runPass(Pass &pass, ShareProgress *progress, ShareResult *result)
{
    if (hashStream(pass.plan, &progress->bytesDone, &progress->cancel, &pass.output))
        return true;
    result->cancelled = pass.output.cancelled;
    result->failure = failureOf(pass.output.failure);
    result->failedFile = QString::fromStdString(pass.output.failedPath);
    result->systemError = pass.output.systemError;
    return false;
}

void keepEd2k(const ShareJob &job, const Pass &pass, ShareResult *result)
{
    result->ed2k.resize(job.files.size());
    for (std::size_t i = 0; i < pass.jobIndex.size(); ++i) {
        const int index = pass.jobIndex[i];
        if (index < 0)
            continue;
        const FileEd2k &hashes = pass.output.ed2k[i];
        result->ed2k[index].md4 = QByteArray(reinterpret_cast<const char *>(hashes.md4.data()), int(hashes.md4.size()));
        result->ed2k[index].aich = QByteArray(reinterpret_cast<const char *>(hashes.aich.data()), int(hashes.aich.size()));
    }
}

bool makeEd2kOnly(const ShareJob &job, ShareProgress *progress, ShareResult *result)
{
    Pass pass;
    pass.plan.ed2k = true;
    pass.plan.threads = job.threads;
    for (qsizetype i = 0; i < job.files.size(); ++i) {
        pass.plan.files.push_back(streamFile(job.files[i]));
        pass.jobIndex.push_back(int(i));
    }
    if (!runPass(pass, progress, result))
        return false;
    keepEd2k(job, pass, result);
    return true;
}

// The stream in libtorrent's order: a hybrid torrent sorts the files and
// puts pad files between them, and the pass must hash what it lists.
void planFromTorrent(const ShareJob &job, const lt::file_storage &files, Pass &pass)
{
    QHash<QString, int> byPath;
    for (qsizetype i = 0; i < job.files.size(); ++i)
        byPath.insert(torrentPath(job, job.files[i]), int(i));
    for (const lt::file_index_t index : files.file_range()) {
        if (files.pad_file_at(index)) {
            pass.plan.files.push_back({{}, files.file_size(index), 0, true});
            pass.jobIndex.push_back(-1);
            continue;
        }
        const int jobFile = byPath.value(QString::fromStdString(files.file_path(index)), -1);
        pass.plan.files.push_back(streamFile(job.files[jobFile]));
        pass.jobIndex.push_back(jobFile);
    }
}

void setHashes(lt::create_torrent &torrent, const Pass &pass)
{
    for (std::size_t piece = 0; piece < pass.output.pieces.size(); ++piece)
        torrent.set_hash(lt::piece_index_t(int(piece)),
                         lt::sha1_hash(reinterpret_cast<const char *>(pass.output.pieces[piece].data())));
    if (!pass.plan.v2)
        return;
    for (std::size_t file = 0; file < pass.output.v2.size(); ++file)
        for (std::size_t piece = 0; piece < pass.output.v2[file].size(); ++piece)
            torrent.set_hash2(lt::file_index_t(int(file)), lt::piece_index_t::diff_type(int(piece)),
                              lt::sha256_hash(reinterpret_cast<const char *>(pass.output.v2[file][piece].data())));
}

void describe(const ShareJob &job, lt::create_torrent &torrent)
{
    int tier = 0;
    for (const QString &tracker : job.torrent.trackers)
        torrent.add_tracker(utf8(tracker), tier++);
    torrent.set_priv(job.torrent.isPrivate);
    if (!job.torrent.comment.isEmpty())
        torrent.set_comment(utf8(job.torrent.comment).c_str());
    torrent.set_creator("Rozevuz id Arurora - Kalvora " ROZEVUZ_VERSION);
}

QByteArray encode(const ShareJob &job, const lt::create_torrent &torrent)
{
    lt::entry metainfo = torrent.generate();
    // libtorrent has no call for the source text; it goes in the info
    // dictionary, where trackers that ask for one read it.
    if (!job.torrent.source.isEmpty())
        metainfo["info"]["source"] = utf8(job.torrent.source);
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), metainfo);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool makeWithTorrent(const ShareJob &job, ShareProgress *progress, ShareResult *result)
{
    // The files in byte order of their paths, as mktorrent and most makers
    // list them, so the same folder gives the same info-hash.
    std::vector<std::string> paths;
    QHash<QString, qint64> sizes;
    for (const ShareFile &file : job.files) {
        paths.push_back(utf8(torrentPath(job, file)));
        sizes.insert(torrentPath(job, file), file.size);
    }
    std::sort(paths.begin(), paths.end());
    lt::file_storage files;
    for (const std::string &path : paths)
        files.add_file(path, sizes.value(QString::fromStdString(path)));
    if (files.total_size() == 0) {
        result->failure = ShareFailure::Metainfo;
        result->detail = QStringLiteral("todos os arquivos estão vazios");
        return false;
    }
    const lt::create_flags_t flags = job.torrent.hybrid ? lt::create_flags_t{} : lt::create_torrent::v1_only;
    lt::create_torrent torrent(files, job.torrent.pieceSize, flags);
    Pass pass;
    pass.plan.v1 = true;
    pass.plan.v2 = job.torrent.hybrid;
    pass.plan.ed2k = job.makeEd2k;
    pass.plan.pieceSize = torrent.piece_length();
    pass.plan.threads = job.threads;
    planFromTorrent(job, torrent.files(), pass);
    if (!runPass(pass, progress, result))
        return false;
    setHashes(torrent, pass);
    describe(job, torrent);
    result->torrent = encode(job, torrent);
    const lt::torrent_info info(lt::span<const char>(result->torrent.constData(), result->torrent.size()), lt::from_span);
    result->infoHash = hexOf(info.info_hashes().v1);
    result->magnet = QString::fromStdString(lt::make_magnet_uri(info));
    result->pieceSize = torrent.piece_length();
    if (job.makeEd2k)
        keepEd2k(job, pass, result);
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool rozevuz_make_share(const ShareJob &job, ShareProgress *progress,
                                                                         ShareResult *result)
{
    try {
        if (job.makeTorrent)
            return makeWithTorrent(job, progress, result);
        return makeEd2kOnly(job, progress, result);
    } catch (const std::exception &error) {
        result->failure = ShareFailure::Metainfo;
        result->detail = QString::fromUtf8(error.what());
        return false;
    }
}
