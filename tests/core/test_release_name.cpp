// Reading a release's name: the title, year, season and episode, source,
// codecs, resolution and group of names built as release posters build them,
// and the items and texts those become in a tab's fields.
#include <QTest>

#include "core/release/release_items.h"
#include "core/release/release_name.h"

using namespace Qt::StringLiterals;

// Drives release::parseReleaseName and the item and text helpers through data-driven Qt Test
// slots. Each _data slot declares named columns and rows, and its paired slot fetches the input,
// calls the helper once and compares each result field with QTEST by column name. The parse rows
// pin how separators become spaces in the title, how the year, season and episode are told apart
// from numbers that belong to the title, and how tokens end up in one canonical spelling. The
// mapping rows check how those canonical values are matched against a tab's list of items, and
// when the answer is the list's catch-all entry or an empty string.
class TestReleaseName : public QObject
{
    Q_OBJECT

private slots:
    // QTEST finds expected values by column name, but newRow streams them by position, so the row
    // lambda below must push values in exactly this column order. An empty string or 0 marks a
    // field the parser must leave unset.
    void videoNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("episode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("group");
        // Keeps every case on one call with a fixed argument order, so a row cannot stream a value
        // into the wrong column.
        const auto row = [](const char *tag, const QString &name, const QString &title, int year, int season,
                            int episode, const QString &source, const QString &video, const QString &audio,
                            const QString &resolution, const QString &group) {
            QTest::newRow(tag) << name << title << year << season << episode << source << video << audio
                               << resolution << group;
        };
        const QString none;
        // Dots, the scene's way.
        row("dots", u"The.Matrix.1999.720p.BluRay.x264-SPARKS"_s, u"The Matrix"_s, 1999, 0, 0, u"BluRay"_s,
            u"x264"_s, none, u"720p"_s, u"SPARKS"_s);
        // No resolution token, so resolution stays empty. The group is the token after the last
        // dash.
        row("dvdrip xvid", u"Cidade.de.Deus.2002.DVDRip.XviD-BRAZUCA"_s, u"Cidade de Deus"_s, 2002, 0, 0,
            u"DVDRip"_s, u"XviD"_s, none, none, u"BRAZUCA"_s);
        // An audio token just before the dash still counts as audio. Only the text after the dash
        // becomes the group.
        row("ac3", u"Tropa.de.Elite.2007.DVDRip.XviD.AC3-NoGrp"_s, u"Tropa de Elite"_s, 2007, 0, 0, u"DVDRip"_s,
            u"XviD"_s, u"AC3"_s, none, u"NoGrp"_s);
        // DD5.1 comes out as AC3 with the channel count dropped. Its inner dot does not split
        // anything into the title, which ends at the year.
        row("dd5.1", u"Inception.2010.1080p.BluRay.DD5.1.x264-HiDt"_s, u"Inception"_s, 2010, 0, 0, u"BluRay"_s,
            u"x264"_s, u"AC3"_s, u"1080p"_s, u"HiDt"_s);
        // AAC2.0 becomes AAC and H.264 keeps its dot. The unrecognised tag between resolution and
        // source stays out of every checked field.
        row("aac2.0 web-dl", u"Roma.2018.1080p.NF.WEB-DL.AAC2.0.H.264-NTG"_s, u"Roma"_s, 2018, 0, 0,
            u"WEB-DL"_s, u"H.264"_s, u"AAC"_s, u"1080p"_s, u"NTG"_s);
        // DDP5.1 becomes E-AC3, and H264 gets the same dotted H.264 spelling as the previous row.
        row("ddp5.1 h264", u"Bacurau.2019.720p.AMZN.WEB-DL.DDP5.1.H264-TEPES"_s, u"Bacurau"_s, 2019, 0, 0,
            u"WEB-DL"_s, u"H.264"_s, u"E-AC3"_s, u"720p"_s, u"TEPES"_s);
        // DTS-HD.MA.7.1 becomes plain DTS-HD, and UHD stays out of the checked fields.
        row("dts-hd", u"Avatar.2009.2160p.UHD.BluRay.DTS-HD.MA.7.1.x265-TERMiNAL"_s, u"Avatar"_s, 2009, 0, 0,
            u"BluRay"_s, u"x265"_s, u"DTS-HD"_s, u"2160p"_s, u"TERMiNAL"_s);
        // HEVC becomes H.265, while x265 stays x265 in the 4k row, so format names and encoder
        // names are kept apart.
        row("hevc", u"Dune.2021.1080p.WEBRip.HEVC.AAC-GalaxyRG"_s, u"Dune"_s, 2021, 0, 0, u"WEBRip"_s, u"H.265"_s,
            u"AAC"_s, u"1080p"_s, u"GalaxyRG"_s);
        // DVDSCR is stored with the canonical DVDScr casing.
        row("dvdscr", u"Avatar.2009.DVDSCR.XviD-MAXSPEED"_s, u"Avatar"_s, 2009, 0, 0, u"DVDScr"_s, u"XviD"_s, none,
            none, u"MAXSPEED"_s);
        // SCREENER gives the same source as DVDSCR.
        row("screener", u"No.Country.for.Old.Men.2007.SCREENER.XviD-MESSiAH"_s, u"No Country for Old Men"_s,
            2007, 0, 0, u"DVDScr"_s, u"XviD"_s, none, none, u"MESSiAH"_s);
        // NTSC stays out of every field. With no codec token, video stays empty.
        row("dvdr", u"Central.do.Brasil.1998.NTSC.DVDR-CiNEMANiA"_s, u"Central do Brasil"_s, 1998, 0, 0, u"DVDR"_s,
            none, none, none, u"CiNEMANiA"_s);
        // Spaces act as separators. DVD-R becomes DVDR, and the dash inside that token is not
        // taken as a group separator, so the group stays empty.
        row("dvd-r", u"O Auto da Compadecida 2000 DVD-R NTSC"_s, u"O Auto da Compadecida"_s, 2000, 0, 0,
            u"DVDR"_s, none, none, none, none);
        // DVD9 also gives DVDR, and the group still comes after the NTSC tag.
        row("dvd9", u"Carandiru.2003.DVD9.NTSC-HDC"_s, u"Carandiru"_s, 2003, 0, 0, u"DVDR"_s, none, none, none,
            u"HDC"_s);
        // LiNE stays out of all checked fields, and the source is R5.
        row("r5", u"Wolverine.2009.R5.LiNE.XviD-DEViSE"_s, u"Wolverine"_s, 2009, 0, 0, u"R5"_s, u"XviD"_s, none,
            none, u"DEViSE"_s);
        // TELECINE shortens to TC.
        row("telecine", u"Transformers.2007.TELECINE.XviD-PUKKA"_s, u"Transformers"_s, 2007, 0, 0, u"TC"_s,
            u"XviD"_s, none, none, u"PUKKA"_s);
        // A literal TC gives the same source.
        row("tc", u"Shrek.the.Third.2007.TC.XviD-DVL"_s, u"Shrek the Third"_s, 2007, 0, 0, u"TC"_s, u"XviD"_s,
            none, none, u"DVL"_s);
        // TELESYNC shortens to TS.
        row("telesync", u"Hancock.2008.TELESYNC.XviD-mVs"_s, u"Hancock"_s, 2008, 0, 0, u"TS"_s, u"XviD"_s, none,
            none, u"mVs"_s);
        // HDTS also gives TS.
        row("ts", u"Avengers.Endgame.2019.HDTS.x264-ETRG"_s, u"Avengers Endgame"_s, 2019, 0, 0, u"TS"_s,
            u"x264"_s, none, none, u"ETRG"_s);
        // CAM as a source token after the year.
        row("cam", u"Iron.Man.2008.CAM.XviD-PrisM"_s, u"Iron Man"_s, 2008, 0, 0, u"CAM"_s, u"XviD"_s, none, none,
            u"PrisM"_s);
        // HDCAM gives CAM, with the audio token after the video codec.
        row("hdcam", u"Joker.2019.HDCAM.x264.AC3-ETRG"_s, u"Joker"_s, 2019, 0, 0, u"CAM"_s, u"x264"_s, u"AC3"_s,
            none, u"ETRG"_s);
        // No dash anywhere, so the trailing codec is not mistaken for a group and the group stays
        // empty.
        row("tvrip", u"O.Pagador.de.Promessas.1962.TVRip.XviD"_s, u"O Pagador de Promessas"_s, 1962, 0, 0,
            u"TVRip"_s, u"XviD"_s, none, none, none);
        // DivX is taken as the video codec, in that spelling.
        row("vhsrip", u"Os.Trapalhoes.na.Serra.Pelada.1982.VHSRip.DivX"_s, u"Os Trapalhoes na Serra Pelada"_s,
            1982, 0, 0, u"VHSRip"_s, u"DivX"_s, none, none, none);
        // ratDVD keeps its mixed case as a source, and sets no codec.
        row("ratdvd", u"Show.do.Milhao.2003.ratDVD"_s, u"Show do Milhao"_s, 2003, 0, 0, u"ratDVD"_s, none, none,
            none, none);
        // The source comes before the resolution here, so token order after the year does not
        // matter.
        row("brrip", u"Up.2009.BRRip.720p.x264.AAC-ViSiON"_s, u"Up"_s, 2009, 0, 0, u"BRRip"_s, u"x264"_s, u"AAC"_s,
            u"720p"_s, u"ViSiON"_s);
        // BDRip stays distinct from BRRip.
        row("bdrip", u"Ratatouille.2007.BDRip.XviD-DiAMOND"_s, u"Ratatouille"_s, 2007, 0, 0, u"BDRip"_s,
            u"XviD"_s, none, none, u"DiAMOND"_s);
        // A number before the year stays in the title.
        row("hdrip", u"Elite.Squad.2.2010.HDRip.XviD.AC3"_s, u"Elite Squad 2"_s, 2010, 0, 0, u"HDRip"_s,
            u"XviD"_s, u"AC3"_s, none, none);
        // RMVB counts as a video codec.
        row("rmvb", u"Se.Eu.Fosse.Voce.2006.DVDRip.RMVB"_s, u"Se Eu Fosse Voce"_s, 2006, 0, 0, u"DVDRip"_s,
            u"RMVB"_s, none, none, none);
        // PROPER, placed between the year and the source, stays out of every field.
        row("proper", u"Up.2009.PROPER.DVDRip.XviD-iMBT"_s, u"Up"_s, 2009, 0, 0, u"DVDRip"_s, u"XviD"_s, none,
            none, u"iMBT"_s);
        // LIMITED and REPACK stay out of every field.
        row("repack limited", u"Moon.2009.LIMITED.REPACK.720p.BluRay.x264-METiS"_s, u"Moon"_s, 2009, 0, 0,
            u"BluRay"_s, u"x264"_s, none, u"720p"_s, u"METiS"_s);
        // Words between the year and the source do not join the title, which ends at the year.
        row("unrated extended", u"Watchmen.2009.Directors.Cut.UNRATED.DVDRip.XviD-DoNE"_s,
            u"Watchmen"_s, 2009, 0, 0, u"DVDRip"_s, u"XviD"_s, none, none, u"DoNE"_s);
        // Years inside titles.
        row("two years", u"2001 Uma Odisseia no Espaço 1968"_s, u"2001 Uma Odisseia no Espaço"_s, 1968, 0, 0, none,
            none, none, none, none);
        // With two year-like numbers, the last one is the year and the earlier one stays as the
        // title.
        row("title is a year", u"1917.2019.1080p.BluRay.x264-GECKOS"_s, u"1917"_s, 2019, 0, 0, u"BluRay"_s,
            u"x264"_s, none, u"1080p"_s, u"GECKOS"_s);
        // 2049 stays in the title because a later year, 2017, follows it.
        row("number in title", u"Blade.Runner.2049.2017.1080p.WEB-DL.DD5.1.H264-FGT"_s, u"Blade Runner 2049"_s,
            2017, 0, 0, u"WEB-DL"_s, u"H.264"_s, u"AC3"_s, u"1080p"_s, u"FGT"_s);
        // Same rule as the 1917 row: the first year-like number is the whole title.
        row("2012", u"2012.2009.DVDRip.XviD-ARROW"_s, u"2012"_s, 2009, 0, 0, u"DVDRip"_s, u"XviD"_s, none, none,
            u"ARROW"_s);
        // A name that is only a year keeps it as the title and leaves the year at 0.
        row("a year alone", u"1984"_s, u"1984"_s, 0, 0, 0, none, none, none, none, none);
        // Spaces, brackets, underscores, dashes.
        row("bracketed year", u"Central do Brasil (1998) DVDRip XviD"_s, u"Central do Brasil"_s, 1998, 0, 0,
            u"DVDRip"_s, u"XviD"_s, none, none, none);
        // Square brackets are stripped, and the bracketed year ends the title.
        row("square brackets", u"Tropa de Elite 2 [2010] [720p] [BluRay] [x264]"_s, u"Tropa de Elite 2"_s, 2010, 0,
            0, u"BluRay"_s, u"x264"_s, none, u"720p"_s, none);
        // An unrecognised bracketed word stays out of the title.
        row("words in brackets", u"O Palhaço (2011) [Nacional] [DVDRip]"_s, u"O Palhaço"_s, 2011, 0, 0,
            u"DVDRip"_s, none, none, none, none);
        // A bracketed site stays out of the fields, and accented letters in the title are kept.
        row("site in brackets", u"Minha Mãe É Uma Peça (2013) [www.exemplo.com.br] DVDRip"_s,
            u"Minha Mãe É Uma Peça"_s, 2013, 0, 0, u"DVDRip"_s, none, none, none, none);
        // With no trailing dash group, a leading bracketed tag becomes the group. The hyphen
        // inside the title is kept.
        row("group first", u"[YIFY] Wall-E (2008) 720p"_s, u"Wall-E"_s, 2008, 0, 0, none, none, none, u"720p"_s,
            u"YIFY"_s);
        // Underscores act as separators.
        row("underscores", u"Lisbela_e_o_Prisioneiro_2003_DVDRip_XviD"_s, u"Lisbela e o Prisioneiro"_s, 2003, 0, 0,
            u"DVDRip"_s, u"XviD"_s, none, none, none);
        // When dashes are the only separator, dashes inside the title become spaces, and the last
        // dash-separated token is still the group.
        row("dashes only", u"Saneamento-Basico-2007-DVDRip-XviD-NoTV"_s, u"Saneamento Basico"_s, 2007, 0, 0,
            u"DVDRip"_s, u"XviD"_s, none, none, u"NoTV"_s);
        // A dash joining two words of a dotted name is kept in the title.
        row("dash in title", u"Spider-Man.2002.DVDRip.XviD-FLAiTE"_s, u"Spider-Man"_s, 2002, 0, 0, u"DVDRip"_s,
            u"XviD"_s, none, none, u"FLAiTE"_s);
        // A dash with spaces around it stays in the title as written.
        row("spaced dash", u"Star Wars - A New Hope 1977 DVDRip"_s, u"Star Wars - A New Hope"_s, 1977, 0, 0,
            u"DVDRip"_s, none, none, none, none);
        // Dublado after the year stays out of the title.
        row("dublado", u"Os.Incriveis.2004.Dublado.DVDRip.XviD"_s, u"Os Incriveis"_s, 2004, 0, 0, u"DVDRip"_s,
            u"XviD"_s, none, none, none);
        // DUAL stays out of the fields, and with no dash there is no group.
        row("dual audio", u"Coraline.2009.DUAL.720p.BluRay.x264"_s, u"Coraline"_s, 2009, 0, 0, u"BluRay"_s,
            u"x264"_s, none, u"720p"_s, none);
        // A word spelled like a source stays in the title when it comes before the year.
        row("weak word in title", u"Charlottes.Web.2006.DVDRip.XviD-VoMiT"_s, u"Charlottes Web"_s, 2006, 0, 0,
            u"DVDRip"_s, u"XviD"_s, none, none, u"VoMiT"_s);
        // Likewise, a word spelled like the CAM source stays in the title before the year, and the
        // real source comes after it.
        row("cam in title", u"Cam.2018.1080p.NF.WEBRip.DD5.1.x264-NTG"_s, u"Cam"_s, 2018, 0, 0, u"WEBRip"_s,
            u"x264"_s, u"AC3"_s, u"1080p"_s, u"NTG"_s);
        // Accented letters at the start and end of words survive.
        row("accents", u"Ó.Paí.Ó.2007.DVDRip.XviD"_s, u"Ó Paí Ó"_s, 2007, 0, 0, u"DVDRip"_s, u"XviD"_s, none, none,
            none);
        // 4K maps to 2160p, HDR stays out, and a bare WEB is its own source.
        row("4k", u"Parasite.2019.4K.HDR.WEB.x265"_s, u"Parasite"_s, 2019, 0, 0, u"WEB"_s, u"x265"_s, none,
            u"2160p"_s, none);
        // A word after the year stays out of the title. 1080i stays interlaced, and MPEG2 becomes
        // MPEG-2.
        row("1080i hdtv", u"Copa.do.Mundo.2014.Final.1080i.HDTV.MPEG2"_s, u"Copa do Mundo"_s, 2014, 0, 0,
            u"HDTV"_s, u"MPEG-2"_s, none, u"1080i"_s, none);
        // MP3 in a video name is the audio codec.
        row("mp3 audio", u"Meu.Nome.Nao.E.Johnny.2008.DVDRip.XviD.MP3"_s, u"Meu Nome Nao E Johnny"_s, 2008, 0, 0,
            u"DVDRip"_s, u"XviD"_s, u"MP3"_s, none, none);
        // Series.
        row("s02e05", u"Lost.S02E05.HDTV.XviD-LOL"_s, u"Lost"_s, 0, 2, 5, u"HDTV"_s, u"XviD"_s, none, none,
            u"LOL"_s);
        // Lower-case tokens are recognised and canonicalised (hdtv to HDTV), but the title and
        // group keep their case.
        row("lower case", u"house.s04e11.720p.hdtv.x264-ctu"_s, u"house"_s, 0, 4, 11, u"HDTV"_s, u"x264"_s, none,
            u"720p"_s, u"ctu"_s);
        // Of a double episode, only the first number, 17, is kept.
        row("double episode", u"Friends.S10E17E18.DVDRip.XviD-SAiNTS"_s, u"Friends"_s, 0, 10, 17, u"DVDRip"_s,
            u"XviD"_s, none, none, u"SAiNTS"_s);
        // The NxNN form gives season 2, episode 5.
        row("2x05", u"Heroes 2x05 HDTV XviD"_s, u"Heroes"_s, 0, 2, 5, u"HDTV"_s, u"XviD"_s, none, none, none);
        // A season with no episode leaves the episode at 0.
        row("season only", u"Breaking.Bad.S05.720p.BluRay.x264-DEMAND"_s, u"Breaking Bad"_s, 0, 5, 0,
            u"BluRay"_s, u"x264"_s, none, u"720p"_s, u"DEMAND"_s);
        // S and E as separate tokens still combine into season 3, episode 7.
        row("spaced s e", u"Dexter S03 E07 DVDRip"_s, u"Dexter"_s, 0, 3, 7, u"DVDRip"_s, none, none, none, none);
        // Temporada followed by a number gives the season.
        row("temporada n", u"Os Normais Temporada 2 DVDRip"_s, u"Os Normais"_s, 0, 2, 0, u"DVDRip"_s, none, none,
            none, none);
        // An ordinal before Temporada gives the season, and Completa stays out of the title.
        row("nª temporada", u"A Grande Família 3ª Temporada Completa"_s, u"A Grande Família"_s, 0, 3, 0, none, none,
            none, none, none);
        // Temporada N with Episodio M sets both numbers.
        row("temporada episodio", u"Carga Pesada Temporada 1 Episodio 4 TVRip"_s, u"Carga Pesada"_s, 0, 1, 4,
            u"TVRip"_s, none, none, none, none);
        // The Season word followed by a number gives the season.
        row("season word", u"The.Wire.Season.1.DVDRip.XviD"_s, u"The Wire"_s, 0, 1, 0, u"DVDRip"_s, u"XviD"_s, none,
            none, none);
        // A year before SxxEyy is taken as the year, not as part of the title.
        row("series with year", u"Doctor.Who.2005.S01E01.720p.BluRay.x264-SHORTBREHD"_s, u"Doctor Who"_s, 2005, 1,
            1, u"BluRay"_s, u"x264"_s, none, u"720p"_s, u"SHORTBREHD"_s);
        // A word after the show's name but before the episode token stays in the title.
        row("web series", u"The.Office.US.S03E10.1080p.WEB-DL.DD5.1.H.264-CtrlHD"_s, u"The Office US"_s, 0, 3, 10,
            u"WEB-DL"_s, u"H.264"_s, u"AC3"_s, u"1080p"_s, u"CtrlHD"_s);
        // Concerts and music.
        row("concert", u"Legiao.Urbana.Como.E.Que.Se.Diz.Eu.Te.Amo.2001.DVDRip.XviD"_s,
            u"Legiao Urbana Como E Que Se Diz Eu Te Amo"_s, 2001, 0, 0, u"DVDRip"_s, u"XviD"_s, none, none, none);
        // FLAC is taken as audio, and the spaced dash between artist and album is kept.
        row("album", u"Chico Buarque - Construção (1971) [FLAC]"_s, u"Chico Buarque - Construção"_s, 1971, 0, 0,
            none, none, u"FLAC"_s, none, none);
        // A spaced dash before the year is not kept in the title. MP3 is read out of the bracket,
        // and 320kbps stays out of the fields.
        row("album mp3 320", u"Marisa Monte - Verde Anil Amarelo Cor de Rosa e Carvão - 1994 [MP3 320kbps]"_s,
            u"Marisa Monte - Verde Anil Amarelo Cor de Rosa e Carvão"_s, 1994, 0, 0, none, none, u"MP3"_s, none,
            none);
        // Underscores become spaces and the single dash between artist and album becomes a spaced
        // dash. 2CD stays out of the title (it counts as discs below), and GRP is the group.
        row("scene album", u"Pink_Floyd-The_Wall-2CD-1979-GRP"_s, u"Pink Floyd - The Wall"_s, 1979, 0, 0, none,
            none, none, none, u"GRP"_s);
        // The bracketed word stays out of the title. The last dash-separated token is a recognised
        // codec, so it is not taken as a group.
        row("album web flac", u"Caetano_Veloso-Transa-(Remastered)-WEB-2006-FLAC"_s, u"Caetano Veloso - Transa"_s,
            2006, 0, 0, u"WEB"_s, none, u"FLAC"_s, none, none);
    }
    void videoNames()
    {
        QFETCH(QString, name);
        const release::ReleaseName parsed = release::parseReleaseName(name);
        // The parser keeps the name exactly as written, next to the fields it extracts.
        QCOMPARE(parsed.written, name);
        QTEST(parsed.title, "title");
        QTEST(parsed.year, "year");
        QTEST(parsed.season, "season");
        QTEST(parsed.episode, "episode");
        QTEST(parsed.source, "source");
        QTEST(parsed.videoCodec, "video");
        QTEST(parsed.audioCodec, "audio");
        QTEST(parsed.resolution, "resolution");
        QTEST(parsed.group, "group");
    }

    // Part is the number in a CD or Parte token, and discs is the count written before CD.
    // Version, platform and architecture cover program and game names.
    void partsAndSoftware_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("discs");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("architecture");
        const QString none;
        // CD1 after the codec gives part 1 and leaves the title unchanged.
        QTest::newRow("cd1") << u"Tropa.de.Elite.2007.DVDRip.XviD.CD1"_s << u"Tropa de Elite"_s << 1 << 0 << none
                             << none << none;
        // CD2 after a group-like token still gives part 2.
        QTest::newRow("cd2 dash") << u"Cidade.de.Deus.2002.DVDRip.XviD-BRZ-CD2"_s << u"Cidade de Deus"_s << 2 << 0
                                  << none << none << none;
        // Parte followed by a number gives the part.
        QTest::newRow("parte 2") << u"Olga 2004 DVDRip Parte 2"_s << u"Olga"_s << 2 << 0 << none << none << none;
        // A number before CD counts discs, not a part: 2CD gives discs 2 and part 0.
        QTest::newRow("2cd") << u"Pink_Floyd-The_Wall-2CD-1979-GRP"_s << u"Pink Floyd - The Wall"_s << 0 << 2
                             << none << none << none;
        // A dotted version after the title is not taken as a year, and x64 is the architecture.
        QTest::newRow("version x64") << u"Programa 2.5.1 x64"_s << u"Programa"_s << 0 << 0 << u"2.5.1"_s << none
                                     << u"x64"_s;
        // The v prefix is removed from the version.
        QTest::newRow("v version") << u"Programa v2.5.1"_s << u"Programa"_s << 0 << 0 << u"2.5.1"_s << none << none;
        // In a dotted name, the version's own dot is not treated as a separator. Portable stays
        // out of the title.
        QTest::newRow("dotted v version") << u"Editor.de.Fotos.v10.2.Portable"_s << u"Editor de Fotos"_s << 0 << 0
                                          << u"10.2"_s << none << none;
        // Retail stays out of the title, and x86 is the architecture.
        QTest::newRow("version retail") << u"Sistema_Contabil_v3.0_Retail_x86"_s << u"Sistema Contabil"_s << 0 << 0
                                        << u"3.0"_s << none << u"x86"_s;
        // A platform glued to another token before the group leaves the platform empty. Only a
        // platform token that stands alone counts.
        QTest::newRow("ps2") << u"God.of.War.II.PAL.PS2DVD-Rx"_s << u"God of War II"_s << 0 << 0 << none << none
                             << none;
        // A platform token standing alone is recognised, and the region tag after it stays out of
        // the title.
        QTest::newRow("ps2 word") << u"Guitar Hero III PS2 NTSC"_s << u"Guitar Hero III"_s << 0 << 0 << none
                                  << u"PS2"_s << none;
        // A region tag before the platform stays in the title, and the platform is read from just
        // before the group dash.
        QTest::newRow("psp") << u"Tekken.6.EUR.PSP-PLAYASiA"_s << u"Tekken 6 EUR"_s << 0 << 0 << none << u"PSP"_s
                             << none;
        // A group that begins with the same letters as the platform does not stop the platform
        // from being found.
        QTest::newRow("wii") << u"Super.Mario.Galaxy.PAL.Wii-WiiERD"_s << u"Super Mario Galaxy"_s << 0 << 0 << none
                             << u"Wii"_s << none;
        // The platform is returned in a canonical spelling with a space, not as it was typed.
        QTest::newRow("xbox360") << u"Halo.3.XBOX360-GRP"_s << u"Halo 3"_s << 0 << 0 << none << u"XBox 360"_s
                                 << none;
        // The platform is found before the DVD and group tokens, which stay out of the title.
        QTest::newRow("pc dvd") << u"Need.for.Speed.Most.Wanted.PC.DVD-RELOADED"_s << u"Need for Speed Most Wanted"_s
                                << 0 << 0 << none << u"PC"_s << none;
    }
    void partsAndSoftware()
    {
        QFETCH(QString, name);
        const release::ReleaseName parsed = release::parseReleaseName(name);
        QTEST(parsed.title, "title");
        QTEST(parsed.part, "part");
        QTEST(parsed.discs, "discs");
        QTEST(parsed.version, "version");
        QTEST(parsed.platform, "platform");
        QTEST(parsed.architecture, "architecture");
    }

    // items is the tab's quality list. A canonical source is mapped to the tab's own spelling of
    // it; any other source gives the list's last entry, Outro.
    void qualityItems_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("item");
        // The movie list has screener, telecine, telesync and CAM entries but no HDTV.
        const QStringList movie = {u"DVDRip"_s, u"DVDScreen"_s, u"DVD-R"_s, u"R5"_s, u"TeleCine"_s, u"TeleSync"_s,
                                   u"CAM"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s};
        // The series list has HDTV but none of the theatre-copy sources.
        const QStringList series = {u"DVDRip"_s, u"HDTV"_s, u"DVD-R"_s, u"TVRip"_s, u"VHSRip"_s, u"Outro"_s};
        QTest::newRow("dvdrip") << u"DVDRip"_s << movie << u"DVDRip"_s;
        QTest::newRow("dvdscr to dvdscreen") << u"DVDScr"_s << movie << u"DVDScreen"_s;
        QTest::newRow("dvdr to dvd-r") << u"DVDR"_s << movie << u"DVD-R"_s;
        QTest::newRow("tc to telecine") << u"TC"_s << movie << u"TeleCine"_s;
        QTest::newRow("ts to telesync") << u"TS"_s << movie << u"TeleSync"_s;
        QTest::newRow("cam") << u"CAM"_s << movie << u"CAM"_s;
        // HDTV has no entry in the movie list, so it falls to Outro.
        QTest::newRow("hdtv on the movie tab") << u"HDTV"_s << movie << u"Outro"_s;
        QTest::newRow("hdtv on the series tab") << u"HDTV"_s << series << u"HDTV"_s;
        // BluRay has no entry in either list.
        QTest::newRow("bluray") << u"BluRay"_s << movie << u"Outro"_s;
        QTest::newRow("web-dl") << u"WEB-DL"_s << series << u"Outro"_s;
        // An empty source gives an empty string, not Outro, so the field is left unchosen.
        QTest::newRow("no source") << QString() << movie << QString();
    }
    void qualityItems()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, items);
        QTEST(release::qualityItem(source, items), "item");
    }

    // The list used is fixed in codecItems below.
    void codecItems_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("item");
        QTest::newRow("xvid") << u"XviD"_s << u"XviD"_s;
        // H.264 maps to the list's x264 entry.
        QTest::newRow("h.264") << u"H.264"_s << u"x264"_s;
        // x265 has no entry in the list and comes back as given, not as Outro.
        QTest::newRow("x265 typed") << u"x265"_s << u"x265"_s;
        QTest::newRow("ac3") << u"AC3"_s << u"AC3"_s;
        // DTS, also missing from the list, is likewise returned as given.
        QTest::newRow("dts typed") << u"DTS"_s << u"DTS"_s;
        // Matching ignores case, and the result uses the list's spelling.
        QTest::newRow("case") << u"divx"_s << u"DivX"_s;
    }
    void codecItems()
    {
        QFETCH(QString, codec);
        const QStringList items = {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"MP3"_s, u"AC3"_s, u"AAC"_s,
                                   u"Outro"_s};
        QTEST(release::codecItem(codec, items), "item");
    }

    // A part count picks the CD entry directly. Without one, the size in bytes is measured against
    // a 700 MiB CD and a 4,700,000,000-byte DVD.
    void mediaItems_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("item");
        constexpr qint64 mb = 1024 * 1024;
        // Two parts give 2 CD's, whatever the size.
        QTest::newRow("two parts") << 2 << 1400 * mb << u"2 CD's"_s;
        QTest::newRow("one cd") << 1 << 700 * mb << u"1 CD"_s;
        // One byte past 700 MiB (734003200 bytes) no longer fits a CD, so the result is 1 DVD.
        QTest::newRow("just over a cd") << 0 << 700 * mb + 1 << u"1 DVD"_s;
        // Exactly 4,700,000,000 bytes still fits one DVD. One byte more, in the next row, needs
        // two.
        QTest::newRow("one dvd") << 0 << qint64(4'700'000'000) << u"1 DVD"_s;
        QTest::newRow("two dvds") << 0 << qint64(4'700'000'001) << u"2 DVD's"_s;
        // 40,000,000,000 bytes would take nine DVDs, more than any item offers, so the result is
        // empty.
        QTest::newRow("too many") << 0 << qint64(40'000'000'000) << QString();
        // No parts and zero bytes give an empty item.
        QTest::newRow("nothing") << 0 << qint64(0) << QString();
    }
    void mediaItems()
    {
        QFETCH(int, parts);
        QFETCH(qint64, bytes);
        const QStringList items = {u"1 CD"_s, u"2 CD's"_s, u"3 CD's"_s, u"1 DVD"_s, u"2 DVD's"_s, u"3 DVD's"_s};
        QTEST(release::mediaItem(parts, bytes, items), "item");
    }

    // Sizes are written with a comma as the decimal mark and one decimal, dropped when the value
    // is whole.
    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        constexpr qint64 mb = 1024 * 1024;
        QTest::newRow("cd") << 700 * mb << u"700 MB"_s;
        // 3.2 * 1048576 truncates to 3355443 bytes, about 3.1999998 MB, which shows as 3,2, so the
        // text is rounded, not cut.
        QTest::newRow("small") << qint64(3.2 * mb) << u"3,2 MB"_s;
        // A whole number of megabytes shows no decimal.
        QTest::newRow("whole") << 12 * mb << u"12 MB"_s;
        // 4.3 GiB truncates to 4617089843 bytes, which still reads 4,3, and the unit steps up to
        // GB.
        QTest::newRow("gigabytes") << qint64(4.3 * 1024 * mb) << u"4,3 GB"_s;
        // 2048 bytes shows in KB.
        QTest::newRow("kilobytes") << qint64(2048) << u"2 KB"_s;
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QTEST(release::sizeText(bytes), "text");
    }

    // The season gets an ordinal mark. Episode 0 drops the episode part, and season 0 gives an
    // empty text even when an episode is set.
    void seasonTexts()
    {
        QCOMPARE(release::seasonText(2, 5), u"2ª Temporada, Episódio 5"_s);
        QCOMPARE(release::seasonText(3, 0), u"3ª Temporada"_s);
        QCOMPARE(release::seasonText(0, 4), QString());
    }
};

// Runs without a GUI application. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestReleaseName)
#include "test_release_name.moc"
