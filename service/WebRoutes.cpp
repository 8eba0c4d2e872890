// Plain GET routes: picture files, the download page and the development code reader.
#include "DemoPictures.h"
#include "Endpoints.h"
#include "PictureFiles.h"
#include "Replies.h"
#include "ServiceContext.h"
#include "net/JsonValue.h"

#include <fstream>
#include <httplib.h>
#include <sstream>

namespace tendril::service {

namespace {
// Title and body are inserted as they are, as HTML; the title appears both in the tab and as the
// heading.
std::string htmlPage(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>" +
           title +
           "</title></head><body style=\"font-family:sans-serif;background:#fbefeb;color:#444\"><h2 "
           "style=\"color:#e46863\">" +
           title + "</h2>" + body + "</body></html>";
}
} // namespace

// The /dev/verifycode route exists only when exposeVerifyCodes is set at the time this runs.
void addFileRoutes(httplib::Server& server, ServiceContext& context) {
    // File names are unique and never reused, so a picture can be cached for good.
    server.Get(R"(/files/([A-Za-z0-9_\-]+\.(jpg|png)))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   // The route pattern already limits the characters and the extension, and
                   // isPictureName must accept the name as well.
                   std::string name = request.matches[1];
                   if (!isPictureName(name)) {
                       response.status = 404;
                       return;
                   }
                   // The tag is the quoted file name. Only an If-None-Match equal to that single
                   // tag gets 304, without opening the file.
                   std::string etag = "\"" + name + "\"";
                   if (request.get_header_value("If-None-Match") == etag) {
                       response.status = 304;
                       response.set_header("ETag", etag);
                       return;
                   }
                   // The whole file is read into memory before it is sent.
                   std::ifstream in(context.fileFolder / name, std::ios::binary);
                   if (!in) {
                       response.status = 404;
                       return;
                   }
                   std::ostringstream bytes;
                   bytes << in.rdbuf();
                   response.set_header("Cache-Control", "public, max-age=31536000, immutable");
                   response.set_header("ETag", etag);
                   response.set_content(bytes.str(), name.ends_with(".png") ? "image/png" : "image/jpeg");
               });

    server.Get("/download", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            htmlPage("下载 Tendril", "<p>Tendril 宝宝成长日记：记录宝宝的每一天，和家人分享。</p>"),
            "text/html; charset=utf-8");
    });

    if (context.config.exposeVerifyCodes) {
        server.Get("/dev/verifycode",
                   [&context](const httplib::Request& request, httplib::Response& response) {
                       std::string mobile = request.get_param_value("mobile");
                       auto code = context.developmentCodes.find(mobile);
                       // The mobile number is taken as sent, with a missing parameter reading as
                       // empty. Only a stored code makes the reply a success carrying the number
                       // and the code.
                       JsonValue reply = code ? success() : failure("没有验证码");
                       if (code) {
                           reply.set("mobile", text(mobile));
                           reply.set("verifycode", text(*code));
                       }
                       response.set_content(replyText(reply), "application/json; charset=utf-8");
                   });
    }
}

} // namespace tendril::service
