#!/bin/sh
# Linux's first process on the board. It reads the boot manager's variables with efibootmgr, sets
# the timeout to the seconds that the kernel's command line gives as `timeout`, and restarts the
# machine. What it prints goes to the kernel's log, whose console is the board's debug port.
busybox mount -t proc proc /proc
busybox --install -s
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
exec >/dev/kmsg 2>&1
while read -r module; do insmod "/lib/modules/$module"; done </lib/modules/order
mount -t efivarfs efivarfs /sys/firmware/efi/efivars

efibootmgr
echo "efibootmgr read: $?"
efibootmgr -t "$timeout"
echo "efibootmgr wrote: $?"
reboot -f
