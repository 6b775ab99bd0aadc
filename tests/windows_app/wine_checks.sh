# Pass/fail bookkeeping and bounded polling for the wine test scripts (sourced).
passed=0
failed=0

check() {  # name command...
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name ($SECONDS s)"
    passed=$((passed + 1))
  else
    echo "FAILED: $name ($SECONDS s)"
    failed=$((failed + 1))
    return 1
  fi
}

wait_for() {  # tenths-of-a-second limit, command...
  local limit=$1
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
