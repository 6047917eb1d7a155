// Times the formula evaluator on flat chains: "1+1+...+1" of 4,000, 8,000
// and 16,000 terms, with and without an assignment in front. Each size is
// timed as the best of a few runs; a linear evaluator about doubles its time
// from one size to the next (the goal: 16,000 terms well under a second).
//
// Usage: pd_bench_eval

#include "edit_check/clsEval.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main() {
    constexpr int kRuns = 3;
    for (const char* front : {"", "S := "}) {
        for (int terms : {4000, 8000, 16000}) {
            QStringList ones;
            for (int i = 0; i < terms; ++i) ones << QStringLiteral("1");
            const QString formula = QString::fromLatin1(front) + ones.join(QLatin1Char('+'));
            double best = 1e9;
            for (int run = 0; run < kRuns; ++run) {
                pd::clsEval ev;
                const auto start = std::chrono::steady_clock::now();
                const pd::Variant v = ev.EvalExpr(formula);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                best = std::min(best, seconds);
                if (ev.Error() || v.toDouble() != terms) {
                    std::printf("wrong result for %d terms\n", terms);
                    return 1;
                }
            }
            std::printf("%-6s%6d terms: %8.4f s\n", *front ? "S := " : "", terms, best);
        }
    }
    return 0;
}
