# Sourced by the benchmarks: bench_payload TOP BUILD generates the payload of the shipped
# client's size once into BUILD/bench/extract/payload.7z (again only when its generator
# changed) and prints its path.
bench_payload() {
  local top=$1 build=$2
  local work="$build/bench/extract"
  local payload="$work/payload.7z"
  local stamp="$work/payload.7z.generator"
  local generator_hash version
  mkdir -p "$work"
  # The version folder is named by the project version, as the build generated it.
  version=$(sed -n 's/^#define CORVEXA_VERSION "\(.*\)"$/\1/p' "$build/generated/corvexa_version.h")
  generator_hash=$({ cat "$top/bench/extract/make_bench_payload.py" "$top/tests/e2e/install/sevenzip.py"; echo "$version"; } | sha256sum)
  if [ ! -f "$payload" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$generator_hash" ]; then
    echo "Generating the payload (once; about two minutes)..." >&2
    python3 "$top/bench/extract/make_bench_payload.py" "$payload.tmp" "$version"
    mv "$payload.tmp" "$payload"
    echo "$generator_hash" >"$stamp"
  fi
  echo "$payload"
}
