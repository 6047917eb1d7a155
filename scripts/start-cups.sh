#!/usr/bin/env bash
# Starts the print spooler for a test run and makes sure it has the PDF queue
# (printer-driver-cups-pdf): the queue "PDF", whose jobs become PDF files under
# the output folder that /etc/cups/cups-pdf.conf names. Safe to run again: an
# already running spooler and an existing queue are left as they are. Starting
# the spooler and adding the queue need root; without root a running spooler
# that already has the queue will do. Exits non-zero, saying why, when the
# spooler or the queue does not come up: the print-queue tests need both.
set -uo pipefail

queue=PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

fail() {
  echo "start-cups: $*" >&2
  exit 1
}

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || ! command -v lpstat >/dev/null; then
  fail "CUPS is not installed (scripts/install-deps.sh installs cups and printer-driver-cups-pdf)."
fi

running() { lpstat -r 2>/dev/null | grep -q "is running"; }
has_queue() { lpstat -p "$queue" >/dev/null 2>&1; }

if [ "$(id -u)" -ne 0 ]; then
  running || fail "the spooler is not running, and starting it needs root."
  has_queue || fail "the spooler has no queue \"$queue\", and adding it needs root."
  exit 0
fi

if ! running; then
  cupsd   # daemonizes itself; a second instance would fail on the socket, so only when none runs
  for _ in $(seq 1 100); do
    running && break
    sleep 0.1
  done
fi
running || fail "the spooler did not start."

if ! has_queue; then
  if [ -f "$ppd" ]; then
    lpadmin -p "$queue" -v cups-pdf:/ -E -P "$ppd"
  else
    lpadmin -p "$queue" -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
  fi
fi
has_queue || fail "could not create the queue \"$queue\" (is printer-driver-cups-pdf installed?)."
# Let poppler's cairo renderer make the PostScript the queue turns into PDF:
# the other renderers leave fonts whose text cannot be read back.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
cupsenable "$queue" || fail "could not enable the queue \"$queue\"."
cupsaccept "$queue" || fail "the queue \"$queue\" does not accept jobs."
# The program prints to the default printer: make the queue the default when
# the machine has none.
if ! lpstat -d 2>/dev/null | grep -q "system default destination:"; then
  lpadmin -d "$queue" 2>/dev/null || true
fi
exit 0
