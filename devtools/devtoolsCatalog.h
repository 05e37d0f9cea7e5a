#pragma once
// Registers the tester tools' scenes and templates: the hidden tester menu (which the start-up
// scene then makes), the graphics menu of the render test scene and "Drive Test".
namespace kestrel {

class devtoolsCatalog {
  public:
    static void RegisterAll();
};

}  // namespace kestrel
