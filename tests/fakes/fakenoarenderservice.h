#pragma once

#include "fakehttpsserver.h"

// The product web server's notice-rendering service: a POST to its path with the form items
// noaxml, testtime and taxyear gets an HTML page naming the tax year and the notice's masked
// account number; anything else gets 400 or 404.
namespace FakeNoaRenderService {
constexpr const char* kPath = "/expnoaserv/ExpNOAServ";
FakeResponse answer(const FakeRequest& request);
} // namespace FakeNoaRenderService
