#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace korvel::disc {

// One line of a mount table in the kernel's mountinfo format.
struct Mount
{
    int id = 0;
    QString mountPoint;
    QString fileSystem; // "udf", "iso9660", "ext4", ...
    QString source;     // the device, "/dev/sr0"
    // The whole line as the kernel wrote it: what tells two mounts apart, since the kernel
    // reuses ids and automounters reuse mount points named after the disc's label.
    QByteArray line;

    bool operator==(const Mount&) const = default;
};

// The mount table as Linux gives it in /proc/self/mountinfo, and what disc detection asks of
// it. On Linux the arrival of a disc is its mount: the desktop's automounter (or the user)
// mounts it, and the drive of the program is its mount point.
namespace MountTable {

// The mounts of a mountinfo text, in table order; lines that do not parse are left out.
QList<Mount> parse(const QByteArray& text);

// The mounts of current that were not in previous; a mount counts by its whole line, so a
// disc taken out and another put in between two readings is new even with the same id and
// mount point when anything else of it differs.
QList<Mount> added(const QList<Mount>& previous, const QList<Mount>& current);

// A disc mount: its file system is udf or iso9660, or its device is an optical drive.
bool isDiscMount(const Mount& mount);
bool isOpticalDevice(const QString& source);

// The mount point holds a folder VIDEO_TS (any case).
bool hasVideoTs(const QString& mountPoint);

// checkdrive: the mount point can be read.
bool checkdrive(const QString& mountPoint);

// volume_label: the label of the volume mounted there, blanks trimmed; a mount point that is
// not the root of its volume, or a volume without a label, gives the mount point's last folder
// name, which desktop automounters take from the label.
QString volume_label(const QString& mountPoint);

} // namespace MountTable
} // namespace korvel::disc
