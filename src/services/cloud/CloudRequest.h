#pragma once
// The request that lists the signed-in user's cloud projects for the cloud project list:
// GET <service>/sync/list?Token=<the user's token>. Every other request of cloud sync
// belongs to the sync manager.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "services/cloud/CloudTypes.h"

using TCloudProjectList = QList<TCloudProjectInfo>;
using TCloudListSuccessProc = std::function<void(const TCloudProjectList& List)>;
using TCloudProc = std::function<void()>;

// How a list reply reads.
enum class TCloudListReply { Listed, Refused, Unreadable };

class TCloudRequest {
public:
    TCloudRequest() = delete;

    // Starts the request (nothing without a signed-in user or a service address: then
    // FaultProc is called at once, after OnRequestFinished). When it ends, OnRequestFinished
    // is called first, then SuccessProc with the projects in the reply's order, or
    // FaultProc when the transfer failed, the reply's code is not 0 or the reply is not
    // a JSON object. The request is freed with Component.
    static void ListSyncProject(const TCloudListSuccessProc& SuccessProc, const TCloudProc& FaultProc,
                                const TCloudProc& OnRequestFinished, QObject* Component);

    // Reads a list reply into AList.
    static TCloudListReply ReadProjectList(const QString& AText, TCloudProjectList& AList);
    // "yyyy-MM-dd hh:mm:ss" of a time in local time.
    static QString FormatLastDate(const QDateTime& ATime);
};
