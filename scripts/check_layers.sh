#!/usr/bin/env bash
# Checks the includes of src/ against the layer order (scripts/check_layers.py)
# and that the check still catches wrong includes; needs nothing but Python.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v python3 >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends python3
fi
python3 scripts/check_layers.py src
if ! self_test=$(python3 scripts/check_layers.py --self-test src); then
  echo "$self_test"
  exit 1
fi
echo "layer check passed"
