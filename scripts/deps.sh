# Sourced by the two set-up commands: installs the Debian packages the module,
# its simulator and its tests need, when any is missing. The install leaves no
# service enabled or running that was not before.
LMR_PACKAGES="build-essential cmake pkg-config git libgtest-dev libgmock-dev googletest
  libbenchmark-dev qt6-base-dev libsnmp-dev snmpd snmp libssl-dev libjpeg62-turbo-dev
  curl tftp-hpa tftpd-hpa xvfb xauth x11-utils imagemagick fonts-dejavu-core iproute2"

# The file that keeps package scripts from starting services; tests point it
# elsewhere.
LMR_POLICY_RC=${LMR_POLICY_RC:-/usr/sbin/policy-rc.d}

# The services that start at boot, one name a line: systemd's wants links
# and SysV start links. Read from the files, so that it works also where
# systemd does not run; tests point LMR_SYSTEM_ROOT at a tree of their own.
lmr_enabled_services() {
    local root=${LMR_SYSTEM_ROOT:-} f name
    for f in "$root"/etc/systemd/system/*.wants/*.service "$root"/etc/rc[2345].d/S*; do
        [ -e "$f" ] || [ -L "$f" ] || continue
        name=${f##*/}
        case $f in
            */rc?.d/S*) name=$(printf '%s\n' "$name" | sed 's/^S[0-9]*//') ;;
            *) name=${name%.service} ;;
        esac
        printf '%s\n' "$name"
    done | sort -u
}

# Disables, for the next boot, every service that starts at boot now but did
# not before the install (LMR_SERVICES_BEFORE). Both ways are asked: systemd
# for its units, update-rc.d for the SysV links.
lmr_disable_new_services() {
    [ -n "${LMR_SERVICES_BEFORE+set}" ] || return 0
    local svc
    for svc in $(lmr_enabled_services); do
        printf '%s\n' "$LMR_SERVICES_BEFORE" | grep -qxF -- "$svc" && continue
        echo "Disabling $svc, which the install enabled"
        $LMR_SUDO systemctl disable --quiet "$svc" >/dev/null 2>&1 || true
        $LMR_SUDO update-rc.d "$svc" disable >/dev/null 2>&1 || true
    done
    unset LMR_SERVICES_BEFORE
}

# Removes the policy file, but only when this script made it.
lmr_remove_policy() {
    if [ -n "${LMR_REMOVE_POLICY:-}" ]; then
        $LMR_SUDO rm -f "$LMR_POLICY_RC"
        LMR_REMOVE_POLICY=
    fi
}

# However the install ends: the services it enabled go, then the policy file.
lmr_end_install() {
    lmr_disable_new_services
    lmr_remove_policy
}

lmr_install_deps() {
    local missing=""
    for p in $LMR_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    LMR_SUDO=""
    [ "$(id -u)" -ne 0 ] && LMR_SUDO="sudo"
    # Left behind, the policy file would keep every later package on this
    # machine from starting its service, and an enabled service would start
    # at the next boot: undo both however this ends.
    local saved_traps
    saved_traps=$(trap -p EXIT INT TERM HUP)
    LMR_SERVICES_BEFORE=$(lmr_enabled_services)
    trap 'lmr_end_install' EXIT
    trap 'lmr_end_install; trap - INT; kill -INT $$' INT
    trap 'lmr_end_install; trap - TERM; kill -TERM $$' TERM
    trap 'lmr_end_install; trap - HUP; kill -HUP $$' HUP
    # Keep package scripts from starting system services (snmpd, tftpd). A
    # policy file that was there already is left alone; noclobber makes the
    # check and the creation one step.
    if [ ! -e "$LMR_POLICY_RC" ] &&
        printf '#!/bin/sh\nexit 101\n' | $LMR_SUDO sh -c 'set -C; cat > "$1"' sh "$LMR_POLICY_RC" 2>/dev/null; then
        LMR_REMOVE_POLICY=1
        $LMR_SUDO chmod +x "$LMR_POLICY_RC"
    fi
    # sudo drops the caller's environment: env passes the variable through.
    $LMR_SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $LMR_SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    lmr_end_install
    trap - EXIT INT TERM HUP
    eval "$saved_traps"
}
