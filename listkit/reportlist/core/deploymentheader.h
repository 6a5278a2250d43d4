#pragma once
// The header lines a printout of a deployment's records carries on every
// page (the raw data list's after the document's title, the engineering
// list's alone): "Deployment time: " and "Retrieval time: " with their
// times, "Not available" for a time not given (empty), and the comment on
// one line, each line break a blank, when it is not empty.
#include <QString>
#include <QStringList>

QStringList DeploymentHeaderLines(const QString& deployment, const QString& retrieval, const QString& comment);
