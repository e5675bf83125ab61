#!/bin/sh
# Runs vsftpd in the foreground on 127.0.0.1 for the FTP client's tests:
# anonymous logins only over explicit TLS, data connections forced to TLS with
# session reuse, uploads allowed into <root>/up.
#   ftp_vsftpd.sh ROOT PORT CERT KEY LOG
set -eu
root="$1"; port="$2"; cert="$3"; key="$4"; log="$5"
work="$(dirname "$log")"
mkdir -p "$work/empty" "$root/up"
chmod 755 "$root" "$work/empty"
chown root:root "$root" "$work/empty"
chown daemon "$root/up"
cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
local_enable=NO
no_anon_password=YES
anon_root=$root
ftp_username=daemon
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_umask=022
secure_chroot_dir=$work/empty
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
pasv_enable=YES
pasv_min_port=0
pasv_max_port=0
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
force_local_data_ssl=YES
require_ssl_reuse=YES
ssl_ciphers=HIGH
rsa_cert_file=$cert
rsa_private_key_file=$key
xferlog_enable=YES
log_ftp_protocol=YES
debug_ssl=YES
vsftpd_log_file=$log
dual_log_enable=NO
syslog_enable=NO
CONF
# vsftpd 3.0.3 fails reading TLS 1.3 data connections ("426 Failure reading
# network stream"): keep this server at TLS 1.2.
cat > "$work/openssl.cnf" <<CONF
openssl_conf = default_conf
[default_conf]
ssl_conf = ssl_sect
[ssl_sect]
system_default = system_default_sect
[system_default_sect]
MaxProtocol = TLSv1.2
CONF
OPENSSL_CONF="$work/openssl.cnf" exec /usr/sbin/vsftpd "$work/vsftpd.conf"
