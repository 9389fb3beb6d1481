/*
 * Holds what the program shows and reads on its command line: its title, the text and options of
 * --help, and the argument words. describeCommandLine fills a QCommandLineParser with the
 * description, the help and version options and "quit-after-start". commandArguments turns the
 * process arguments into a QStringList without the program's name. There are two versions: one
 * reads the wide command line on Windows, the other decodes argv elsewhere.
 */
#include "core/commands/command_line.h"

#include <QCommandLineParser>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

using namespace Qt::StringLiterals;

QString applicationTitle()
{
    return u"Rozevuz id Arurora - Kalvora"_s;
}

void describeCommandLine(QCommandLineParser &parser)
{
    // The description lists each command without a window, one per line, with its arguments lined
    // up in a column; an added command goes in here to appear in --help.
    parser.setApplicationDescription(
        u"Gerador de tópicos do fórum Kalvora.\n\n"
        "Sem argumentos, abre a janela principal.\n"
        "  rozevuz open FORMULARIO.json                 abre a janela com o formulário preenchido\n"
        "  rozevuz compose FORMULARIO.json [-o SAIDA]   gera o post sem janela (\"-o -\": saída padrão)\n"
        "  rozevuz check ARQUIVO                        confere as tags e o tamanho de um post\n"
        "  rozevuz check --links ARQUIVO                verifica cada endereço do post\n"
        "  rozevuz check --spelling ARQUIVO             lista as palavras que o dicionário não conhece\n"
        "  rozevuz lookup ABA BUSCA [--season N] [-o FORMULARIO.json]\n"
        "                                               busca os dados no TMDB e grava um formulário\n"
        "  rozevuz release ABA CAMINHO [-o FORMULARIO.json] [--facts]\n"
        "                                               lê os arquivos de um release e grava um formulário\n"
        "  rozevuz upload ARQUIVO...                    envia imagens e escreve um endereço conferido por linha\n"
        "  rozevuz shots VIDEO [-n N] -o PASTA          grava N capturas do vídeo (4 sem -n) em PNG\n"
        "  rozevuz torrent CAMINHO [-o ARQUIVO.torrent] [--tracker URL]... [--private] [--source TEXTO]\n"
        "                  [--comment TEXTO] [--piece-size KIB] [--hybrid] [--threads N]\n"
        "                                               grava o .torrent do lançamento e escreve o link magnet\n"
        "  rozevuz ed2k [--threads N] CAMINHO...        escreve um link ed2k por arquivo"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    // A flag with no value: it only asks the main window to close once it is ready.
    parser.addOption({u"quit-after-start"_s, u"Abre a janela principal e sai assim que ela aparecer pronta."_s});
}

#ifdef Q_OS_WIN
// Windows hands main() the arguments narrowed to the ANSI code page, which
// loses any letter outside it; the wide command line keeps every one.
QStringList commandArguments(int, char **)
{
    QStringList list;
    int count = 0;
    // CommandLineToArgvW splits the process's wide command line the way the system does and
    // returns the number of words in `count`.
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The loop starts at 1 to skip the program's name, and a null result yields an empty list.
    for (int i = 1; wide && i < count; ++i)
        list.append(QString::fromWCharArray(wide[i]));
    ::LocalFree(wide);
    return list;
}
#else
QStringList commandArguments(int argc, char **argv)
{
    QStringList list;
    // argv[0] is skipped, and each word is decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}
#endif
