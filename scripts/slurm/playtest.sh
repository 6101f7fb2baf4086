#!/bin/sh
# One shard of a zelk-lab play test per task of a Slurm job array; scripts/slurm/submit sends it with the
# merge behind it (docs/lab.md, "On a Slurm cluster"). What it plays comes from the submitter's
# environment, which sbatch passes on: ZELK_LAB and ZELK_DATA (the same build and data folder on every
# node), PLAYS, LEVELS (default every shipped level), SEED.
#SBATCH --job-name=zelk-playtest
#SBATCH --array=1-16
#SBATCH --cpus-per-task=4
#SBATCH --output=logs/playtest-%A-%a.log
set -eu
# The shards of one array go to a folder of their own, so a shard left from another run is never merged.
results="${RESULTS:-results/$SLURM_ARRAY_JOB_ID}"
mkdir -p "$results"
exec "${ZELK_LAB:-zelk-lab}" --data "${ZELK_DATA:?name the data folder, on a path every node sees}" \
    play ${LEVELS:-} --plays "${PLAYS:-200}" --seed "${SEED:-1}" --jobs "$SLURM_CPUS_PER_TASK" --quiet \
    --shard "$SLURM_ARRAY_TASK_ID/${SHARDS:-$SLURM_ARRAY_TASK_MAX}" \
    --out "$results/shard-$SLURM_ARRAY_TASK_ID.json"
