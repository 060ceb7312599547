// The page animation engine: a page declares its tappable props as records; the engine walks their
// frames every update, answers taps, and plays their sounds and particles.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Geometry.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"

class ZND_BookPage;
class SoundEx;
class clsSoundTransformEX;
class SheetTemplate;
class TapSpritesheet;
class AnimSprite;

/// Use: a page makes one engine with itself and its scene's "Particle_Holder", and in its
/// constructor (before its assets load) declares sounds, records, particle pictures and
/// conditions, and sound activations. While the page runs it calls Update_All once per frame and
/// mDown with the pointer on every stage press; its Destroy calls Destroy_ALL first.
///
/// Time is counted in updates: a "Json" entry adds 0.016 s per update towards its `Speed`, an
/// "Alpha" entry 0.03 s towards its `aSpeed`. Record frames count from 1 (timeline frames of a
/// clip, or the n-th picture of a sheet).
class OneCallAnimtaions {
public:
    /// One waypoint of a frame sequence: a frame to walk to, or (JUMP, written "S<n>") a frame
    /// to jump to in one step. `valid` is false for text that is no "S<n>".
    struct Waypoint {
        Waypoint(int frame) : frame(frame) {}  // NOLINT: records are written as literals
        Waypoint(const char* text);            // NOLINT
        int frame = 0;
        bool jump = false;
        bool valid = true;
    };
    using Sequence = std::vector<Waypoint>;

    /// One change frame: the clip frame, and for "mTweened"/"mTweenedJson" the sheet picture
    /// (from 1) that "actor" shows from it on.
    struct ChangeFrame {
        ChangeFrame(int clipFrame) : clipFrame(clipFrame) {}  // NOLINT
        ChangeFrame(int clipFrame, int picture) : clipFrame(clipFrame), picture(picture) {}
        int clipFrame = 0;
        int picture = 0;
    };

    /// One action of a condition. `name`: "Play", "Stop", "Show", "Hide", "Show_From_Scene",
    /// "Hide_From_Scene" or "PlayFrame<k>" (sequence k counted from 0; bare "PlayFrame" is 1);
    /// `target`: a key, or a scene child's name for the two scene actions; `offset`: added to
    /// the sequence's start frame by "PlayFrame", which requires it.
    struct Action {
        std::string name;
        std::string target;
        std::optional<int> offset;
    };
    /// `Activate_Condition`: when an entry keyed `watched` meets `trigger`, the actions run.
    /// Triggers by first letter: "C" on its waypoint in its last sequence, "A" on its waypoint,
    /// "F<n>" on frame n; anything else never fires.
    struct Condition {
        std::string watched;
        std::string trigger;
        std::vector<Action> actions;
    };

    /// A declared prop. Fields left unset mean the key is absent, with the default noted.
    struct Record {
        std::shared_ptr<pb::DisplayObject> Container;  ///< required
        std::string aType;  ///< "Alpha", "Reg", "sTweened", "mTweened", "mTweenedJson", "Sheet", "Json"
        std::optional<std::string> iSource;  ///< key and picture or sheet name; "Reg": "Blue"
        std::string Colison;                 ///< "Area", "Pixel"; anything else is never hit
        std::shared_ptr<pb::DisplayObject> Colider;  ///< tested instead of the container
        bool ColiderVisible = false;                 ///< false: the collider is hidden
        std::optional<std::vector<std::string>> Dependants;  ///< a tap starts these keys instead
        std::optional<std::vector<Sequence>> playFrames;     ///< required but for "Alpha"
        std::optional<std::vector<ChangeFrame>> changeFrames;  ///< required by the three clip kinds
        bool Loop = false;                    ///< playing from declaration, on from sequence to sequence
        std::optional<bool> Activate_Start;   ///< false: a looping "Sheet"/"Json" waits for a start
        bool Hide = false;                    ///< the container hidden at declaration
        std::optional<Condition> Activate_Condition;
        std::shared_ptr<pb::DisplayObject> Follow;  ///< "sTweened", "Sheet", "Json"
        std::optional<double> Speed;                ///< "Json": ms per step, 30
        std::optional<bool> Centered;  ///< "mTweened"/"mTweenedJson": true; "Sheet": false
        std::optional<bool> TopLeft;   ///< "sTweened": present (any value) places the picture top-left
        std::optional<std::string> Extra;  ///< a child of the container given "<Extra>.png"
        std::optional<double> aSpeed;      ///< "Alpha": seconds per fade step, required
        std::optional<std::vector<std::vector<double>>> aFrames;  ///< "Alpha": alpha sequences, required
    };

    /// An accepted record. Fields are those of the record plus the walk state.
    struct Entry {
        std::shared_ptr<pb::DisplayObject> Container;
        std::string aType;
        std::string iSource;  ///< the key ("Blue" for a keyless "Reg"; empty: no key)
        bool hasKey = false;
        std::shared_ptr<pb::DisplayObjectContainer> Picture;  ///< the image holder inside "actor"
        std::shared_ptr<SheetTemplate> sheet;                 ///< "Sheet", "mTweened"
        std::shared_ptr<TapSpritesheet> tapSheet;             ///< "Json", "mTweenedJson"
        std::vector<Sequence> playFrames;
        std::vector<ChangeFrame> changeFrames;
        int Sequence_Index = 0;
        int Current_Frame = 1;
        int Waypoint_Index = 1;
        double Pace_Elapsed = 0;
        double Pace_Interval = 0.03;
        std::shared_ptr<pb::DisplayObject> Follow;
        std::optional<std::vector<std::string>> Dependants;
        bool Loop = false;
        std::shared_ptr<pb::DisplayObject> Colider;
        std::string Colison;
        bool Playing = false;
        double aSpeed = 0;
        std::vector<std::vector<double>> aFrames;
        double Fade_Elapsed = 0;
        int Step_Index = 0;

        bool isWalker() const { return aType != "Alpha"; }
        /// The frame a sound activation or particle condition compares (Step_Index for "Alpha").
        int watchedFrame() const { return isWalker() ? Current_Frame : Step_Index; }
    };

    /// `Add_Sound_Activation`: while the first idle-free entry keyed `key` stands on one of
    /// `frames`, one of `sounds` (at random when several) plays through Play_Sound(restart).
    struct SoundActivation {
        std::string key;
        std::vector<int> frames;
        std::vector<std::string> sounds;
        bool restart = false;
    };

    /// The parameters of one particle (Add_Particle_Sprite). Flight time in 1/60 s; spreads are
    /// centred on the value except mDistance, which only adds.
    struct ParticleParams {
        std::string piName;
        double pStart_x = 0, pStart_y = 0, pAngle = 0, pSpeed = 0, pDistance = 0;
        double mStart_x = 0, mStart_y = 0, mAngle = 0, mSpeed = 0, mDistance = 0;
        double sAlpha = 1, sRotation = 0, eAlpha = 1, eRotation = 0;
        double sScale = 1, eScale = 1;
        std::shared_ptr<pb::DisplayObject> pContainer;  ///< its position replaces the start
        std::optional<pb::Point> pContainer_Offset;     ///< added to it (both needed)
    };
    /// Emits one particle per update while an entry keyed `key` stands on one of `frames`.
    struct ParticleCondition {
        std::string key;
        std::vector<int> frames;
        ParticleParams params;
    };
    /// A hidden hot spot (a scene child) whose drawn shape, pressed, starts the idle entries
    /// keyed `key` at sequence `sequence` (from 0), frame start + `offset`.
    struct ActivationAction {
        std::string hotSpot;
        std::string key;
        std::string unused;
        int sequence = 0;
        int offset = 0;
    };

    /// The seconds a "Json" entry counts per update.
    static constexpr double fakeElapsed = 0.016;
    /// The seconds an "Alpha" fade counts per update.
    static constexpr double fadeElapsed = 0.03;

    /// An engine for `page` (required: without one nothing is declared). With a particle
    /// holder the particle features are on.
    explicit OneCallAnimtaions(ZND_BookPage* page = nullptr,
                               std::shared_ptr<pb::DisplayObjectContainer> particleHolder = nullptr);
    ~OneCallAnimtaions();
    OneCallAnimtaions(const OneCallAnimtaions&) = delete;
    OneCallAnimtaions& operator=(const OneCallAnimtaions&) = delete;

    // --- Declaration ----------------------------------------------------------------------------
    /// Declares one record. A record without its required values (container, type, frames,
    /// change frames, alpha values, a clip's "actor", the `Extra` child), or with an "S" waypoint
    /// first or last in a sequence, is logged and ignored.
    void Add_Animation(const Record& record);
    /// A named sound of `file` on `bus`, loaded when it first plays.
    void Add_Sound(const std::string& name, const std::string& file, std::shared_ptr<clsSoundTransformEX> bus);
    void Add_Sound_Activation(const SoundActivation& activation);
    /// A particle picture file (in the page's folder), loaded with the page, named without ".png".
    void Add_Particle_Image(const std::string& file);
    void Add_Particle_Condition(const ParticleCondition& condition);
    /// Hides the hot spot (it keeps answering hit tests) and keeps the action.
    void Add_Activation_Action(const ActivationAction& action);

    // --- Running --------------------------------------------------------------------------------
    /// One update: particle conditions, sound activations, then each entry's step.
    void Update_All();
    /// A press at stage point (x, y): activation actions, then every visible tappable entry.
    void mDown(int x, int y);
    /// For each key, the first entry with it starts / is shown / is hidden.
    void Play(const std::vector<std::string>& keys);
    void Show(const std::vector<std::string>& keys);
    void Hide(const std::vector<std::string>& keys);
    /// These four do nothing: entries keep their state across the page's stop and start.
    void Pause_ALL() {}
    void Reset_ALL() {}
    void Resume_ALL() {}
    void Stop_ALL() {}
    /// Tears the engine down: sheets, entries, particles, sounds. Not used afterwards.
    void Destroy_ALL();

    // --- Sounds and particles -------------------------------------------------------------------
    /// The first sound of that name: with restart it starts again from its beginning; without,
    /// it starts only when silent.
    void Play_Sound(const std::string& name, bool restart = false);
    /// Every running sound of that name stops.
    void Stop_Sound(const std::string& name);
    void Delete_Sounds();
    /// Emits one particle into the particle holder (nothing without a holder or without a
    /// loaded picture of that name).
    void Add_Particle_Sprite(const ParticleParams& params);

    // --- State (read by pages and tests) --------------------------------------------------------
    ZND_BookPage* Are_Page = nullptr;
    std::vector<Entry> Animation;
    std::vector<std::shared_ptr<SoundEx>> Sounds;
    std::shared_ptr<pb::DisplayObjectContainer> Particles_Holder;
    std::vector<std::shared_ptr<pb::DisplayObjectContainer>> Particles_Images;
    std::vector<Condition> Conditions_Holder;
    std::vector<ParticleCondition> Particle_Conditions_Holder;
    int Particle_Accum = 0;
    std::vector<ActivationAction> Actions;
    std::vector<SoundActivation> Sound_Activation;

    /// The first entry with that key, or null.
    Entry* find(const std::string& key);
    /// The sheet player's canvas of a "Json"/"mTweenedJson" entry, null before its atlas loaded.
    static AnimSprite* canvasOf(const Entry& entry);

private:
    bool checkRecord(const Record& record, const std::string& what);
    void declareClip(Entry& entry, const Record& record);
    void declareSheet(Entry& entry, const Record& record);
    void addCondition(const Record& record);
    void startValues(Entry& entry, const Record& record);
    void ownTapSheet(Entry& entry);
    void colliderStep(const Record& record);

    void updateWalker(Entry& entry);
    void updateAlpha(Entry& entry);
    void showFrame(Entry& entry);
    void showSheetPicture(Entry& entry);
    void applyChangeFrames(Entry& entry);
    void testConditions();
    void runAction(const Condition& condition, const Action& action);
    bool jumpTo(Entry& entry, int frame);
    int sheetFrames(const Entry& entry) const;


    void soundActivations();
    void particleConditions();
    void activationActions(int x, int y);
    void tap(Entry& entry, int x, int y);
    bool hit(const Entry& entry, const pb::DisplayObject* target, int x, int y) const;
    bool anyPlaying(const std::vector<std::string>& keys) const;
    void startAll(const std::string& key);
    void destroyParticles();
};
