# Shared by ./run and ./test: installs what a fresh Debian 12 machine lacks.
PACKAGES="cmake g++ make pkgconf dpkg-dev qt6-base-dev qt6-serialport-dev qt6-charts-dev libgl-dev libfbclient2 firebird-dev \
firebird3.0-server-core firebird3.0-server firebird3.0-utils libkainjow-mustache-dev libxlsxwriter-dev \
libgtest-dev libgmock-dev libbenchmark-dev libssl-dev poppler-utils unzip fonts-dejavu-core qt6-translations-l10n libfaketime"

zelvant_install_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}
