// chartkit: writes demo and test chart sets.
#include "tools/chartkit/chartkit.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/display.h"

namespace {

// The caller picks the stream: requested help goes to stdout, the same text after a bad command to
// stderr.
void Usage(std::FILE* to) {
    std::fputs(
        "Usage: chartkit <command> [arguments]\n"
        "Commands:\n"
        "  demo <folder>               write the demo chart set, its catalogue, an NMEA and an AIS log\n"
        "  cds <folder>                write the chart CDs RC1, RC2, RC7 and the update CD WK50_26\n"
        "  png <chart folder> <out.png> [low]\n"
        "                              decode a chart's tiles into a PNG picture\n"
        "  --help                      show this text\n",
        to);
}

}  // namespace

// Runs one command per process. The exit code is 0 for success or requested help, 1 when the work
// fails, and 2 when the command or its argument count matches no branch.
int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // Must stay ahead of the QGuiApplication constructor, because Qt picks its platform plugin
    // there.
    Platform::UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    // Read after the constructor, which takes argc by reference and may remove options Qt
    // recognises; the counts tested below are what remains.
    const std::string command = argv[1];
    try {
        if (command == "demo" && argc == 3) {
            ChartKit::DemoResult r = ChartKit::WriteDemo(argv[2]);
            for (const auto& c : r.charts) std::printf("chart: %s\n", c.c_str());
            std::printf("nmea: %s\n", r.nmeaLog.c_str());
            std::printf("ais: %s\n", r.aisLog.c_str());
            return 0;
        }
        if (command == "cds" && argc == 3) {
            for (const auto& root : ChartKit::WriteStandardCds(argv[2])) std::printf("cd: %s\n", root.c_str());
            return 0;
        }
        if (command == "png" && (argc == 4 || argc == 5)) {
            const bool low = argc == 5 && std::string(argv[4]) == "low";
            QImage picture = ChartKit::ReadChartPicture(ChartKit::FindHeaderFile(argv[2]), low);
            // QImage::save reports failure by its return value, not by an exception, so the catch
            // below would miss it.
            if (!picture.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
                std::fprintf(stderr, "chartkit: cannot write %s\n", argv[3]);
                return 1;
            }
            std::printf("%s: %d x %d\n", argv[3], picture.width(), picture.height());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chartkit: %s\n", e.what());
        return 1;
    }
    Usage(stderr);
    return 2;
}
