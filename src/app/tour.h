#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tt {

class App;
class DisplayObject;

// Without a display the app walks itself through every screen that rests, in each language, as a
// child would (language buttons, section entries, page buttons, the Back key), and draws each one
// to OUT/LANG/NAME.png (en/scene3_page04.png). Where no button leads to a screen it makes the jump
// that the button would make, and says so; a screen it cannot reach at all is reported.
class Tour {
public:
    // Without an outDir nothing is drawn or written; the screen hook still sees every screen.
    Tour(App& app, std::string outDir, double scale = 1);

    // Called at every screen that the tour pictures, as the picture would be taken, with its
    // name (en/scene3_page04).
    using ScreenHook = std::function<void(const std::string& screen)>;
    void setScreenHook(ScreenHook hook) { m_screenHook = std::move(hook); }

    // The started app's walk. Writes a line per problem to `log`; returns the number of problems.
    int run(std::ostream& log);

    int pictures() const { return m_pictures; }
    const std::vector<std::string>& problems() const { return m_problems; }
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    struct Language {
        int id;
        const char* code;
    };

    void startScreen(const Language& lang);
    void mainMenu(const Language& lang);
    void exitPanel(const Language& lang);  // Back on the main menu, then the panel's No
    // The grown-up's gate that the tap just asked for, pictured and closed by its close button.
    void gate(const Language& lang, const std::string& name);
    void section(const Language& lang, int scene);
    void page(const Language& lang, int scene, int frame);
    void solvedPuzzle(const Language& lang);  // the games section's first puzzle, solved
    void backToMainMenu(const Language& lang);

    bool tapClass(const std::string& className);
    bool tapName(const std::string& instanceName);
    bool tap(DisplayObject& target);
    void settle(int atLeast = 2);
    void closeAdvert();
    bool restsOn(int scene, int frame) const;
    std::string where() const;
    void shot(const Language& lang, const std::string& name, int scene, int frame, const std::string& how);
    // On an instrument page, a second picture in the middle of the instrument's tune.
    void instrumentPlaying(const Language& lang, int frame);
    // A second picture of a page, `ticks` frames after a tap on the object at a path of instance
    // names from the root ("findL/thing1"): the page answering a child's touch.
    void answered(const Language& lang, const std::string& path, const std::string& name, int ticks);
    void writePicture(const Language& lang, const std::string& name, const std::string& how);

    App& m_app;
    std::string m_outDir;
    double m_scale;
    int m_pictures = 0;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_notes;
    ScreenHook m_screenHook;
};

}  // namespace tt
