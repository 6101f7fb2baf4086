# The fuzz targets and where their seeds come from; sourced by scripts/fuzz and scripts/fuzz-long.
# Every target T is build/fuzz/fuzz/T_fuzzer, with the keywords of its format in fuzz/dicts/T.dict.

fuzz_targets=(level index prefab clip scene parameters combinations mixes chipinfos sounds art recipes
  replay shard baseline profile date phrase ui map ads store webstore hints artcache)

# fuzz_seeds TARGET DIR: fills DIR with the target's seeds (the shipped files it reads).
fuzz_seeds() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  case "$target" in
    level) find data/levels -name '*.json' ! -name index.json -exec cp {} "$dir/" \; ;;
    index) cp data/levels/index.json "$dir/" ;;
    prefab) cp data/prefabs/*.json "$dir/" ;;
    clip) cp data/clips.json "$dir/" ;;
    scene) cp data/scenes/*.json "$dir/" ;;
    parameters) cp data/config/parameters.json "$dir/" ;;
    combinations) cp data/config/combinations.json "$dir/" ;;
    mixes) cp data/config/mixes.json "$dir/" ;;
    chipinfos) cp data/config/chipInfos.json "$dir/" ;;
    sounds) cp data/config/audio.json "$dir/" ;;
    art) cp data/art.json "$dir/" ;;
    recipes) cp data/audio.json "$dir/" ;;
    phrase) cp data/languages/* "$dir/" ;;
    ui) cp data/ui/*.json "$dir/" ;;
    map) cp data/map.json "$dir/" ;;
    ads) cp data/config/ads.json "$dir/" ;;
    store) cp data/config/store.json "$dir/" ;;
    hints) cp data/config/hints.json "$dir/" ;;
    replay)
      # Recorded under the rules of their day: given this build's rules version, so the fuzzing gets past
      # the refusal of other rules into the rest of the reader.
      local rules
      rules=$(sed -n 's/^constexpr int rulesVersion = \([0-9]*\);$/\1/p' src/core/RulesVersion.h)
      cp fuzz/seeds/replay/* "$dir/"
      sed -i "s/\"rulesVersion\":[0-9]*/\"rulesVersion\":$rules/" "$dir"/*.json ;;
    shard | baseline | profile | date | webstore | artcache) cp fuzz/seeds/"$target"/* "$dir/" ;;
    *) echo "no seeds for fuzz target $target" >&2; return 1 ;;
  esac
}

fuzz_build() {
  scripts/deps
  cmake --preset fuzz >/dev/null
  local t names=()
  for t in "${fuzz_targets[@]}"; do names+=("${t}_fuzzer"); done
  cmake --build --preset fuzz --target "${names[@]}"
}

# libFuzzer's options for every run: an input slower than 10 s is a fault, and so is one that needs
# more than 2 GB; inputs slower than a second are named in the log.
fuzz_options=(-timeout=10 -rss_limit_mb=2048 -report_slow_units=1 -print_final_stats=1)
