// The report list at the size of the longest macro (4000 events of three columns): filling
// it with a back colour per cell (goal: under 150 ms), moving the last row to the top
// (goal: under 2 ms) and counting rows by state (goal: under 1 ms).
#include "keyboard/controls/report_ctrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kRows = 4000;

struct ShownList {
    CWnd parent;
    CReportCtrl list;
    ShownList() {
        parent.CreateEx(0, u"", WS_POPUP, Rect{0, 0, 400, 600}, nullptr, 0);
        const Rect r{0, 0, 400, 600};
        list.Create(&parent, 1019, &r, 0);
        list.InsertReportColumn(0, u"Key", LVCFMT_LEFT, 120, 0);
        list.InsertReportColumn(1, u"Action", LVCFMT_CENTER, 80, 1);
        list.InsertReportColumn(2, u"Delay", LVCFMT_RIGHT, 80, 2);
        parent.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void Fill() {
        for (int i = 0; i < kRows; ++i) {
            const int row = list.InsertRow(i, u"Left Shift");
            list.SetCellText(row, 1, (i & 1) ? u"  \u2191" : u"\u2193");
            list.SetCellText(row, 2, std::u16string(u"40").c_str());
            for (int column = 0; column < 3; ++column)
                list.SetCellBkColor(row, column, GetSysColor(COLOR_GRAYTEXT), FALSE);
        }
        list.RedrawWindow();
    }
};

void BM_FillFourThousandColouredRows(benchmark::State& state) {
    ShownList s;
    for (auto _ : state) {
        s.Fill();
        state.PauseTiming();
        if (s.list.GetItemCount() != kRows)
            state.SkipWithError("rows missing");
        s.list.DeleteRowsByState(REPORT_ROW_ANY);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillFourThousandColouredRows)->Unit(benchmark::kMillisecond);

void BM_MoveLastOfFourThousandRowsToTop(benchmark::State& state) {
    ShownList s;
    s.Fill();
    s.list.SetCheckboxMode(2);
    s.list.SetItemStateFlags(kRows - 1, REPORT_ROW_CHECKED | REPORT_ROW_SELECTED);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.list.MoveRowToTop(kRows - 1));
}
BENCHMARK(BM_MoveLastOfFourThousandRowsToTop)->Unit(benchmark::kMicrosecond);

void BM_CountFourThousandRowsByState(benchmark::State& state) {
    ShownList s;
    s.Fill();
    for (int i = 0; i < kRows; i += 3)
        s.list.SetItemStateFlags(i, REPORT_ROW_SELECTED | REPORT_ROW_CHECKED);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.list.CountItemsByState(REPORT_ROW_SELECTED | REPORT_ROW_CHECKED));
}
BENCHMARK(BM_CountFourThousandRowsByState)->Unit(benchmark::kMicrosecond);

}  // namespace
