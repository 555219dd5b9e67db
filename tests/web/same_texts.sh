#!/usr/bin/env bash
# The WebAssembly texts_dump, run by node, prints what the native one prints,
# byte for byte: every fuzz seed read as its target reads it, and the random
# cases. A difference shows the first lines that differ.
# Usage: same_texts.sh NATIVE_DUMP NODE WASM_DUMP_JS OUTPUT_DIR CORPUS_DIR
set -euo pipefail
native=$1 node=$2 wasm=$3 out=$4 corpus=$5
mkdir -p "$out"
seeds=("$corpus"/amount_text "$corpus"/decimal "$corpus"/integer "$corpus"/walk)
"$native" "${seeds[@]}" >"$out/native.txt"
"$node" "$wasm" "${seeds[@]}" >"$out/web.txt"
if ! cmp -s "$out/native.txt" "$out/web.txt"; then
  echo "The WebAssembly build's texts differ from the native build's:"
  diff "$out/native.txt" "$out/web.txt" | head -40
  exit 1
fi
echo "$(grep -c '' "$out/native.txt") lines alike ($(wc -c <"$out/native.txt") bytes)"
