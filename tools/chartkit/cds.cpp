// Writes chart CDs and update CDs as folder trees: readme.cdv, the raschts
// tree of the charts the CD carries and its ChartCat folder.
#include "tools/chartkit/chart_writer.h"
#include "tools/chartkit/text_fields.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace ChartKit {

namespace {

std::string RootOf(const std::string& folder) {
    std::string root = folder;
    if (root.empty() || root.back() != '/') root += '/';
    std::filesystem::create_directories(root);
    return root;
}

// The check values of a chart the CD does not carry: written once to a
// scratch folder, as the catalogue lists every chart with its own values.
WrittenChart ScratchWrite(const ChartDescription& chart) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("cannot make a scratch folder");
    return WriteChart(chart, scratch.path().toStdString());
}

std::string Hex8(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

// A plain chart of the standard CDs: one 128 x 128 tile, `plans` plans.
ChartDescription CdChart(const std::string& number, const std::string& cd, int plans, const std::string& date) {
    std::vector<std::string> titles;
    for (int p = 0; p < plans; ++p) titles.push_back(p == 0 ? "Chart " + number : "Plan " + std::to_string(p));
    ChartDescription c = SampleChart(number, 128, 128, titles);
    c.title = "Kit chart " + number;
    c.cdIdentifier = cd;
    c.fileIssueDate = date;
    c.headerNine = "202600" + number.substr(0, 3);
    c.line4 = "END      001002";
    c.plans[0].scale = 25000 + 1000 * static_cast<int>(number.size());
    return c;
}

}  // namespace

WrittenCd WriteChartCd(const ChartCdDescription& cd, const std::string& folder) {
    WrittenCd out;
    out.root = RootOf(folder);
    for (const ChartDescription& chart : cd.catalogue) {
        const bool carried = chart.cdIdentifier == cd.name;
        out.catalogue.emplace_back(chart, carried ? WriteChart(chart, out.root) : ScratchWrite(chart));
    }
    WriteCatalogue(out.catalogue, out.root);
    WriteCdMarker(out.root, "readme.cdv", cd.name, cd.issueDate, cd.kind);
    return out;
}

WrittenCd WriteUpdateCd(const UpdateCdDescription& cd, const std::string& folder) {
    WrittenCd out;
    out.root = RootOf(folder);
    for (ChartDescription chart : cd.wholeCharts) {
        chart.cdIdentifier = "UPDATE";
        out.catalogue.emplace_back(chart, WriteChart(chart, out.root));
    }
    for (const ChartUpdateDescription& u : cd.updates) {
        WrittenUpdate update = WriteUpdate(u.before, u.after, out.root);
        const std::string base = NativeFileBase(out.root, u.after.number);
        for (int p = 0; p < static_cast<int>(u.after.plans.size()); ++p)
            WriteBytes(base + PlanSuffix('N', p), NotesFile(u.after, p));
        WriteCdMarker(NativeChartFolder(out.root, u.after.number), "ReadMe.CDV", cd.name, cd.issueDate, cd.kind);
        ChartDescription listed = u.after;
        listed.catalogueRasterCheck = Hex8(update.mergedRasterCrc);
        listed.catalogueIndexCheck = Hex8(update.mergedIndexCrc);
        WrittenChart written;
        written.rasterCrc = update.mergedRasterCrc;
        written.indexCrc = update.mergedIndexCrc;
        out.catalogue.emplace_back(listed, written);
        out.updates.push_back(std::move(update));
    }
    for (const ChartDescription& chart : cd.catalogue) out.catalogue.emplace_back(chart, ScratchWrite(chart));
    WriteCatalogue(out.catalogue, out.root);
    for (const auto& [name, text] : cd.chartNotices) WriteText(out.root + "Temp_nm/" + name, text);
    for (const auto& [name, text] : cd.generalNotices) WriteText(out.root + "Temp_nm/General/" + name, text);
    WriteCdMarker(out.root, "readme.cdv", cd.name, cd.issueDate, cd.kind);
    return out;
}

std::vector<std::string> WriteStandardCds(const std::string& folder) {
    const std::string date = "20260318";
    // 4400 has plans 0 to 3 with plan and notes file 2 missing; 9100 lies on
    // RC11, which is not written. No kit CD chart takes the demo chart's
    // number 4000: installed over the demo data it would replace that chart.
    ChartDescription c4400 = CdChart("4400", "RC2", 4, date);
    c4400.faults = {FileFault::Remove("P02"), FileFault::Remove("N02")};
    const std::vector<ChartDescription> charts = {
        CdChart("4100", "RC1", 1, date), CdChart("4150", "RC1", 2, date), c4400,
        CdChart("2100", "RC7", 1, date), CdChart("2110", "RC7", 1, date), CdChart("2200", "RC7", 1, date),
        CdChart("9100", "RC11", 1, date)};

    std::vector<std::string> roots;
    for (const std::string name : {"RC1", "RC2", "RC7"}) {
        ChartCdDescription cd;
        cd.name = name;
        cd.issueDate = date;
        cd.catalogue = charts;
        roots.push_back(WriteChartCd(cd, JoinPath(folder, name)).root);
    }

    UpdateCdDescription update;
    update.wholeCharts = {CdChart("4500", "UPDATE", 1, "20261210")};
    ChartDescription after = CdChart("4100", "RC1", 1, "20261210");
    after.latestNotice = "202600123";
    PaintIndexed(after.image, [](QPainter& p) { p.fillRect(QRect(90, 90, 20, 20), Ink(Black)); });
    update.updates = {{CdChart("4100", "RC1", 1, date), after}};
    for (const ChartDescription& c : charts)
        if (c.number != "4100") update.catalogue.push_back(c);
    update.chartNotices = {{"26_00123.txt", "Kit chart 4100: wreck charted\r\n"}};
    update.generalNotices = {{"26_00001.txt", "General notice\r\n"}};
    roots.push_back(WriteUpdateCd(update, JoinPath(folder, "WK50_26")).root);
    return roots;
}

}  // namespace ChartKit
