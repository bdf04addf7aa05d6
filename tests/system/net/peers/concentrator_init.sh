#!/bin/sh
# The access concentrator's first process. The kernel hands it the scene's settings: auth (pap or
# chap), account and secret, address and gateway of its card, local and remote (the sessions'
# addresses) and dns (the server that a session is told of).
busybox mount -t proc proc /proc
busybox --install -s
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir /dev/pts
mount -t devpts devpts /dev/pts
while read -r module; do insmod "/lib/modules/$module"; done </lib/modules/order

ip link set lo up
ip link set eth0 up
ip address add "$address" dev eth0
ip route add default via "$gateway"
echo 1 >/proc/sys/net/ipv4/ip_forward

# A provider's settings, beside the options that the packages ship.
printf 'require-%s\nms-dns %s\n' "$auth" "$dns" >/etc/ppp/pppoe-server-options
umask 077
for secrets in pap-secrets chap-secrets; do
  printf '%s * %s *\n' "$account" "$secret" >"/etc/ppp/$secrets"
done

syslogd -O /dev/console
pppoe-server -I eth0 -L "$local" -R "$remote" -C concentrator
until grep -q ' 8863 ' /proc/net/packet; do sleep 0.1; done
echo "concentrator ready"
while :; do sleep 3600; done
