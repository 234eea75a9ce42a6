// Repainting a panel of 40 text boxes in the night palette: every colour of
// every box goes through PaletteColour and so through the settings store (a
// program in INI mode reads its INI file), next to the same repaint of boxes
// that paint fixed colours.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench/qt_bench_main.h"
#include "common/controls/text_box.h"
#include "common/number_format.h"
#include "common/settings.h"

namespace {

constexpr int kBoxes = 40;

// A box that paints like a text box in fixed night colours.
class FixedBox : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QColor(0, 77, 0));
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
  }
};

// A private home with a file-based program in the night palette.
void NightPaletteInIniMode() {
  static QTemporaryDir home;
  const std::string h = home.path().toStdString();
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "SUITE_PROGRAM_DIR", "SUITE_COMMON_DATA"})
    qputenv(var, QByteArray::fromStdString(h + "/" + var));
  SetRegistryKey(std::nullopt);
  CSettings::WriteInt("Colour Palette", "Mode", PALETTE_NIGHT);
}

template <class Box>
std::unique_ptr<QWidget> Panel() {
  auto panel = std::make_unique<QWidget>();
  panel->resize(8 * 120, 5 * 50);
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = new Box(panel.get());
    box->setGeometry((i % 8) * 120, (i / 8) * 50, 116, 46);
    box->setText(QString::number(12.5 + i, 'f', 1));
    if constexpr (std::is_same_v<Box, CTextBox>) {
      box->SetControlId(1000 + i);
      box->PreSubclassWindow();
      box->SetNight(true);
    }
  }
  return panel;
}

template <class Box>
void BM_RepaintPanel(benchmark::State& state) {
  NightPaletteInIniMode();
  const auto panel = Panel<Box>();
  QImage image(panel->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    panel->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}

BENCHMARK_TEMPLATE(BM_RepaintPanel, CTextBox)
    ->Name("RepaintPanel/PaletteColourThroughSettings")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RepaintPanel, FixedBox)->Name("RepaintPanel/FixedColours")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
