#!/usr/bin/env bash
# Builds the bench programs in release mode (into build-rel/), runs each once
# and prints one table: every figure, the yardstick measured in the same run,
# their ratio and the goal. Each bench's own lines are shown as it runs.
# PD_BUILD_JOBS sets how many compilations run at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${PD_BUILD_JOBS:-$(nproc)}"
dir=build-rel
benches=(pd_bench pd_bench_form pd_bench_export pd_bench_batch pd_bench_ascii_import pd_bench_report_loop pd_bench_start pd_bench_main_refresh pd_bench_db_check)
# The runs, in table order (a bench may run more than once).
runs=(pd_bench pd_bench_form pd_bench_export pd_bench_batch pd_bench_ascii_import pd_bench_ascii_import_narrow
      pd_bench_report_loop pd_bench_start pd_bench_start_large pd_bench_main_refresh pd_bench_db_check)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel "$jobs" --target "${benches[@]}" pd_program_folder

tools="$dir/tools"
bin="$dir/bin"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Runs one bench, showing its lines; a bench that fails gives a table line
# that says so.
run() {
  local name="$1"
  shift
  echo "== $name"
  { "$@" 2>&1; echo "@exit $?"; } | tee "$out/$name.log" | grep -v '^@' || true
  if ! grep -q '^@exit 0$' "$out/$name.log" || ! grep -q '^@row' "$out/$name.log"; then
    printf '@row\t%s\tfailed (see its lines above)\t-\t-\t-\t-\tNOT met\n' "$name" >>"$out/$name.log"
  fi
}

export QT_QPA_PLATFORM=offscreen
run pd_bench "$tools/pd_bench"
run pd_bench_form "$tools/pd_bench_form" "$bin"
run pd_bench_export "$tools/pd_bench_export" "$bin/Data/OVMLEA.db"
run pd_bench_batch "$tools/pd_bench_batch" "$bin"
run pd_bench_ascii_import "$tools/pd_bench_ascii_import" "$bin/Data/OVMLEA.db" 100 wide
run pd_bench_ascii_import_narrow "$tools/pd_bench_ascii_import" "$bin/Data/OVMLEA.db" 100 narrow
run pd_bench_report_loop "$tools/pd_bench_report_loop" "$bin"
run pd_bench_start "$tools/pd_bench_start" "$bin"
run pd_bench_start_large "$tools/pd_bench_start" "$bin" 15 large 12000 7000
run pd_bench_main_refresh "$tools/pd_bench_main_refresh" "$bin"
run pd_bench_db_check "$tools/pd_bench_db_check" "$bin/Data/OVMLEA.db"

echo
for name in "${runs[@]}"; do
  grep '^@row' "$out/$name.log" || true
done | awk -F'\t' '
  BEGIN { n = 0; split("Figure\tValue\tYardstick (same run)\tYardstick\tRatio\tGoal\tResult", head, "\t");
          for (c = 1; c <= 7; c++) { cell[0, c] = head[c]; w[c] = length(head[c]) } }
  { n++; for (c = 1; c <= 7; c++) { cell[n, c] = $(c + 1); if (length($(c + 1)) > w[c]) w[c] = length($(c + 1)) } }
  END {
    for (r = 0; r <= n; r++) {
      line = "";
      for (c = 1; c <= 7; c++) line = line sprintf("%-" w[c] "s", cell[r, c]) (c < 7 ? "  " : "");
      print line;
      if (r == 0) { rule = ""; for (c = 1; c <= 7; c++) { s = sprintf("%" w[c] "s", ""); gsub(/ /, "-", s); rule = rule s (c < 7 ? "  " : "") } print rule }
    }
  }'
