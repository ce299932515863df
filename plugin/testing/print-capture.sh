#!/bin/sh
# Stands in for a print program: keeps what it reads on standard input in
# the file PRINT_CAPTURE names, taking that name only once all of it is in.
cat > "$PRINT_CAPTURE.part" && mv "$PRINT_CAPTURE.part" "$PRINT_CAPTURE"
