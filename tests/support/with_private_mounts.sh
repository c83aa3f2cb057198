#!/usr/bin/env bash
# Runs a command in a mount namespace of its own, where it may mount small file systems (a full disk,
# a read-only one) that no other process sees. FERROLUN2_PRIVATE_MOUNTS tells the command it may.
# Mounting needs root: elsewhere the test is skipped (exit 77).
set -euo pipefail
if [ "$(id -u)" != 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "Skipped: mounting a test file system needs root and mount namespaces."
  exit 77
fi
export FERROLUN2_PRIVATE_MOUNTS=1
exec unshare --mount --propagation private "$@"
