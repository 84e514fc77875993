# Sourced by the benchmarks: bench_payload TOP BUILD writes a client folder of the shipped
# client's size and packs it with the build's own packing step (pack_payload.cmake, the
# switches the setup program's payload is packed with) into BUILD/bench/extract/payload.7z,
# once (again only when the generator or the packing changed), and prints its path.
bench_payload() {
  local top=$1 build=$2
  local work="$build/bench/extract"
  local payload="$work/payload.7z"
  local tree="$work/client"
  local stamp="$work/payload.7z.generator"
  local generator_hash version
  mkdir -p "$work"
  # The version folder is named by the project version, as the build generated it.
  version=$(sed -n 's/^#define CORVEXA_VERSION "\(.*\)"$/\1/p' "$build/generated/corvexa_version.h")
  generator_hash=$({ cat "$top/bench/extract/make_bench_payload.py" "$top/tests/e2e/install/sevenzip.py" \
    "$top/platform/client/pack_payload.cmake"; echo "$version"; } | sha256sum)
  if [ ! -f "$payload" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$generator_hash" ]; then
    echo "Generating and packing the payload (once; a few minutes)..." >&2
    rm -rf "$tree" "$payload" "$payload.manifest"
    python3 "$top/bench/extract/make_bench_payload.py" "$tree" "$version"
    # A fixed time: the same folder packs into the same archive whatever the commit.
    cmake -DSOURCE_DIR="$tree" -DARCHIVE="$payload" -DSEVEN_ZIP="$(command -v 7zz)" -DSOURCE_DATE_EPOCH=1700000000 \
      -P "$top/platform/client/pack_payload.cmake" >&2
    rm -rf "$tree"
    echo "$generator_hash" >"$stamp"
  fi
  echo "$payload"
}
