#pragma once

#include "fakecraservice.h"

// The routes of the CRA's T1013 (TRIS) and pre-authorised debit services on the fake CRA. Their
// replies are the files of cra/t1013 and cra/pad: the SOAP document inside the multipart body
// that these services send (accepted, rejected, faults, each code list).
inline void serveCraForm(FakeCraService& cra, bool isT1013, const QByteArray& caseName,
                         int status = 200) {
    FakeCraService::Route route;
    route.body = FakeCraService::fixture(QString::fromLatin1(isT1013 ? "t1013" : "pad"),
                                         QString::fromUtf8(caseName));
    route.contentType = "multipart/related; type=\"application/xop+xml\"; "
                        "boundary=\"uuid:6b1f0c2e-4d1a\"";
    route.status = status;
    cra.setRoute(isT1013 ? FakeCraService::kT1013Path : FakeCraService::kPadPath, route);
}
