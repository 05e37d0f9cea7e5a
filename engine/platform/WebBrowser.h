#pragma once
// Opens a web address (or a file:// address) in the platform's browser, through SDL.
#include <functional>
#include <string>

namespace eng {

class WebBrowser {
  public:
    // False, with a warning saying why, when the address could not be handed to a browser.
    static bool Open(const std::string& url);
    // Where Open sends addresses instead of the browser (tests); an empty one restores it.
    using Opener = std::function<bool(const std::string&)>;
    static void SetOpener(Opener opener);
};

}  // namespace eng
