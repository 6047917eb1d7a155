#!/usr/bin/env bash
# Starts the print spooler for a test run and makes sure it has the PDF queue
# (printer-driver-cups-pdf): the queue "PDF", whose jobs become PDF files under
# the output folder that /etc/cups/cups-pdf.conf names. Safe to run again: an
# already running spooler and an existing queue are left as they are. Needs
# root (the spooler and lpadmin); without it, or without the packages, it says
# so and leaves the print tests to skip.
set -uo pipefail

queue=PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "start-cups: CUPS is not installed; print-queue tests will skip." >&2
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "start-cups: not root; using the spooler as it is." >&2
  exit 0
fi

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
  cupsd   # daemonizes itself; a second instance would fail on the socket, so only when none runs
  for _ in $(seq 1 100); do
    running && break
    sleep 0.1
  done
fi
if ! running; then
  echo "start-cups: the spooler did not start; print-queue tests will skip." >&2
  exit 0
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  if [ -f "$ppd" ]; then
    lpadmin -p "$queue" -v cups-pdf:/ -E -P "$ppd"
  else
    lpadmin -p "$queue" -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
      echo "start-cups: could not create the queue $queue." >&2
  fi
fi
# Let poppler's cairo renderer make the PostScript the queue turns into PDF:
# the other renderers leave fonts whose text cannot be read back.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true
# The program prints to the default printer: make the queue the default when
# the machine has none.
if ! lpstat -d 2>/dev/null | grep -q "system default destination:"; then
  lpadmin -d "$queue" 2>/dev/null || true
fi
exit 0
