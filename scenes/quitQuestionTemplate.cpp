/*
 * Registers a template that builds the quit question anew for each instance. The dialog helper
 * sets up the root and returns the sheet, which then takes the texts and the two buttons. Both
 * buttons report to the quitQuestionUI on the root.
 */
#include "scenes/quitQuestionTemplate.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "scenes/uiKit.h"
#include "ui/quitQuestionUI.h"

namespace kestrel {

namespace {
eng::GameObject* Build(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Quit Question", parent);
    eng::Transform& sheet =
        uiKit::Dialog(*root, quitQuestionTemplate::kSortingOrder, {900, 640}, "QUIT?");
    auto* question = root->AddComponent<quitQuestionUI>();
    uiKit::Label("Question", sheet, uiKit::kCentre, {0, 110}, {820, 100}, "LEAVE THE GAME?", 66);
    uiKit::Label("Hint", sheet, uiKit::kCentre, {0, 25}, {820, 70}, "YOUR PROGRESS IS SAVED", 42,
                 {0.7f, 0.76f, 0.92f, 1.f});
    // With a width of 370 and centres at -205 and 205, the buttons leave 40 between them and 60 to
    // each side of the 900 wide sheet.
    uiKit::Button(quitQuestionTemplate::kQuitButton, sheet, uiKit::kCentre, {-205, -155},
                  {370, 170}, uiKit::kRed, "QUIT", 80)
        ->onClick.Subscribe(question, &quitQuestionUI::PressQuitButton);
    uiKit::Button(quitQuestionTemplate::kCancelButton, sheet, uiKit::kCentre, {205, -155},
                  {370, 170}, uiKit::kGreen, "CANCEL", 72)
        ->onClick.Subscribe(question, &quitQuestionUI::PressCancelButton);
    return root;
}
}  // namespace

void quitQuestionTemplate::Register() {
    eng::Templates::Register(quitQuestionUI::kTemplate, Build);
}

}  // namespace kestrel
