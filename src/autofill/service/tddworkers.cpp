#include "tddworkers.h"

#include "tddwebservice.h"

ThreadTDDGetWebAuth::ThreadTDDGetWebAuth(TddWebService* service, QObject* parent)
    : QThread(parent), webService(service) {}

void ThreadTDDGetWebAuth::run() {
    if (!webService->tryEnterInQuery())
        return;
    if (webService->wsGetTokenC() == 0 && !webService->cancelRequested())
        webService->visitTDDWebAuthUrl();
    webService->leaveOutQuery();
}

ThreadTDDGetData::ThreadTDDGetData(TddWebService* service, QObject* parent)
    : QThread(parent), webService(service) {}

void ThreadTDDGetData::run() {
    // inQuery was set by the callback server before the start.
    webService->wsGetDataAtLast();
    webService->leaveOutQuery();
}
