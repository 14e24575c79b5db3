// A report list of atoms as the list views show a large structure: every row's texts come from the
// parent through LVN_GETDISPINFO, the row data is the atom's index, and five sub-items follow the
// label. Filling the list, sorting it by a column and emptying it must stay near-linear in the rows.

#include "platform/ui/listctrl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSubItems = 5;

// The parent of the list: it holds the atoms' values and answers the list's questions.
class AtomListWindow : public CWnd {
public:
    explicit AtomListWindow(int rows)
    {
        Create("", "", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 600, 400), this, 1305);
        list.InsertColumn(0, "Atom", LVCFMT_LEFT, 60);
        for (int c = 1; c <= kSubItems; ++c)
            list.InsertColumn(c, "Value", LVCFMT_RIGHT, 80);
        // Values that put the rows in a different order for each column.
        values.resize(size_t(rows) * kSubItems);
        unsigned seed = 12345;
        for (double& v : values) {
            seed = seed * 1103515245u + 12345u;
            v = double(seed >> 8) / double(1u << 24);
        }
    }

    void Fill()
    {
        const int rows = int(values.size() / kSubItems);
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(i, LPSTR_TEXTCALLBACK);
            for (int c = 1; c <= kSubItems; ++c)
                list.SetItemText(i, c, LPSTR_TEXTCALLBACK);
            list.SetItemData(i, DWORD_PTR(i));
        }
    }

    static int CALLBACK CompareColumn(LPARAM a, LPARAM b, LPARAM sortData)
    {
        const auto* self = reinterpret_cast<const AtomListWindow*>(sortData);
        const double va = self->values[size_t(a) * kSubItems + size_t(self->sortColumn)];
        const double vb = self->values[size_t(b) * kSubItems + size_t(self->sortColumn)];
        return va < vb ? -1 : va > vb ? 1 : 0;
    }

    CListCtrl list;
    std::vector<double> values;
    int sortColumn = 0;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
            if (item.iSubItem == 0)
                std::snprintf(item.pszText, size_t(item.cchTextMax), "O%d", int(item.lParam) + 1);
            else
                std::snprintf(item.pszText, size_t(item.cchTextMax), "%8.5f",
                              values[size_t(item.lParam) * kSubItems + size_t(item.iSubItem - 1)]);
        }
        *pResult = 0;
        return TRUE;
    }
};

void BM_ListInsert(benchmark::State& state)
{
    AtomListWindow window(int(state.range(0)));
    for (auto _ : state) {
        window.Fill();
        state.PauseTiming();
        window.list.DeleteAllItems();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ListSortByColumn(benchmark::State& state)
{
    AtomListWindow window(int(state.range(0)));
    window.Fill();
    for (auto _ : state) {
        // Each round sorts by the next column, so the list is never already in order.
        window.sortColumn = (window.sortColumn + 1) % kSubItems;
        window.list.SortItems(&AtomListWindow::CompareColumn, reinterpret_cast<DWORD_PTR>(&window));
    }
    benchmark::DoNotOptimize(window.list.GetItemData(0));
    state.SetComplexityN(state.range(0));
}

void BM_ListDeleteAll(benchmark::State& state)
{
    AtomListWindow window(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.Fill();
        state.ResumeTiming();
        window.list.DeleteAllItems();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ListInsert)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListSortByColumn)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListDeleteAll)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
