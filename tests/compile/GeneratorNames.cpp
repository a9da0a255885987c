// Built, never run, and linked against the generator's library (and the
// model's below it) alone: every name of the generator that the session, the
// interface and the generator's own parts rely on, with its type. A rename or
// a changed type breaks the compile here, and a definition that is gone (a
// clean-up of functions that seem unused) breaks the link, each with the name
// in the message.
#include "NameChecks.h"

#include "generator/Characters.h"
#include "generator/Fills.h"
#include "generator/MotifGenerator.h"
#include "generator/Random.h"
#include "generator/RenderProject.h"
#include "generator/Renderer.h"
#include "generator/SectionPlan.h"
#include "generator/Style.h"
#include "generator/StyleCatalogue.h"
#include "generator/Variations.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "model/TimeSignature.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace rv;
using namespace rv::names;
using std::optional;
using std::string;
using std::vector;
using Strings = vector<string>;
using Weights = vector<std::pair<string, double>>;

// Random streams.
static_assert(is<std::uint64_t, decltype(Pcg32::state)>);
// The state and the stream increment are both unsigned 64-bit, so their arithmetic wraps modulo
// 2^64 by the language's rules; a signed type, whose overflow is undefined, or a narrower one
// fails here instead.
static_assert(is<std::uint64_t, decltype(Pcg32::increment)>);

// Each signature is written out in full, result and const included, and a pointer to a function of
// any other signature does not convert to it, so a changed parameter, result or qualifier fails
// the build with the member's name.
void keepRandom()
{
    // A braced list of labels at the call site picks the initializer-list constructor, while a
    // list known only at run time, such as a vector of strings, converts to the span and reaches
    // the second one; both take the seed first.
    keepConstructor<Pcg32, std::uint64_t, std::initializer_list<StreamLabel>>();
    keepConstructor<Pcg32, std::uint64_t, std::span<const string>>();
    method<double()>(&Pcg32::uniform);
    method<std::int64_t(std::int64_t, std::int64_t)>(&Pcg32::uniformInt);
    method<double(double, double)>(&Pcg32::gaussian);
    // Taking std::span<const double> lets a caller pass a vector or an array of weights straight
    // in, since both convert to the span without copying the values.
    method<std::size_t(std::span<const double>)>(&Pcg32::weightedIndex);
    method<bool(double)>(&Pcg32::chance);
}

// Style documents, lane specs and fitting lanes to a meter.
static_assert(is<int, decltype(CycleSpec::step)>);
static_assert(is<int, decltype(CycleSpec::every)>);
static_assert(is<int, decltype(CycleSpec::on)>);
static_assert(is<double, decltype(CycleSpec::prob)>);
static_assert(is<vector<double>, decltype(LaneSpec::prob)>);
static_assert(is<double, decltype(LaneSpec::velMean)>);
static_assert(is<double, decltype(LaneSpec::velSd)>);
static_assert(is<double, decltype(LaneSpec::jitter)>);
static_assert(is<vector<double>, decltype(LaneSpec::accent)>);
static_assert(is<vector<double>, decltype(LaneSpec::ghostProb)>);
static_assert(is<double, decltype(LaneSpec::ghostVelMean)>);
static_assert(is<double, decltype(LaneSpec::ghostVelSd)>);
static_assert(is<vector<vector<int>>, decltype(LaneSpec::ties)>);
static_assert(is<vector<double>, decltype(LaneSpec::playChance)>);
static_assert(is<vector<double>, decltype(LaneSpec::ghostChance)>);
static_assert(is<vector<double>, decltype(LaneSpec::playRatchet)>);
static_assert(is<vector<int>, decltype(LaneSpec::strokes)>);
static_assert(is<vector<CycleSpec>, decltype(LaneSpec::cycles)>);
static_assert(is<vector<double>, decltype(LaneSpec::push)>);
// LaneSpecs is a list of key and spec pairs rather than a map: it keeps the order its entries were
// added in, and nothing in its type stops a key from appearing twice.
static_assert(is<vector<std::pair<string, LaneSpec>>, LaneSpecs>);
static_assert(is<string, decltype(Style::name)>);
static_assert(is<TimeSignature, decltype(Style::meter)>);
// The interface reads the lane keys of a style's lane specs.
static_assert(is<LaneSpecs, decltype(Style::lanes)>);
static_assert(is<double, decltype(Style::bpmLow)>);
static_assert(is<double, decltype(Style::bpmHigh)>);
static_assert(is<string, decltype(Style::description)>);
static_assert(is<Controls, decltype(Style::defaults)>);
// energy and fill stay raw JSON; applyEnergy and figureFill below take a Json, and FillRequest and
// Writer hold their settings as a pointer to one, so a change to either field's type also shows
// against those signatures.
static_assert(is<Json, decltype(Style::energy)>);
static_assert(is<Json, decltype(Style::fill)>);
// Each meter entry pairs a key with a whole LaneSpecs, the same type as lanes and as the result
// lanesFor gives for a TimeSignature.
static_assert(is<vector<std::pair<string, LaneSpecs>>, decltype(Style::meters)>);
static_assert(is<string, decltype(Style::label)>);
static_assert(is<string, decltype(Style::category)>);
// variations has the same type as WeightedNames and as the Weights pointer that applyVariations
// and applyCharacters take.
static_assert(is<Weights, decltype(Style::variations)>);

void keepStyles()
{
    // The comparison goes through a lambda because operator< may be a free function, a member or
    // rewritten from operator<=>, and a rewritten one has no address; the lambda compiles only if
    // x < y works on two const specs and yields something convertible to bool.
    function<bool(const CycleSpec&, const CycleSpec&)>([](const CycleSpec& x, const CycleSpec& y) { return x < y; });
    function<Style(const Json&)>(&parseStyle);
    function<TimeSignature(const Json&)>(&parseMeter);
    function<LaneSpec(const string&, const Json&, int)>(&parseLaneSpec);
    function<vector<double>(const string&, const string&, const Json*, int)>(&readStepValues);
    function<vector<double>(const Json&)>(&readNumberArray);
    // mergeObject takes its first object by value, so a caller can move it in, and the second
    // through a pointer to const.
    function<Json(Json, const Json*)>(&mergeObject);
    function<Json()>(&energyDefaults);
    function<Json()>(&fillDefaults);
    method<LaneSpecs(const TimeSignature&) const>(&Style::lanesFor);
    function<LaneSpec(const LaneSpec&, const vector<int>&)>(&remapLaneSpec);
    function<vector<double>(const vector<double>&, const vector<int>&, const std::set<int>&, bool)>(&remapStepValues);
    function<std::set<int>(const vector<int>&)>(&repeatedSteps);
    function<Style(const Library&, const string&)>(&loadStyle);
    function<const LaneSpec*(const LaneSpecs&, const string&)>(&findLaneSpec);
    // Returning a pointer rather than a double leaves room for a name with no entry to be told
    // apart from any weight the list holds.
    function<const double*(const Weights&, const string&)>(&lookupValue);
    method<const CycleSpec*(int) const>(&LaneSpec::cycleAt);
    method<int(int) const>(&LaneSpec::tieKey);
    function<Controls(const Style&, const Controls*)>(&effectiveControls);
}

// The style catalogue.
static_assert(is<string, decltype(StyleCategory::name)>);
static_assert(is<vector<std::pair<string, string>>, decltype(StyleCategory::styles)>);

void keepCatalogue()
{
    // Taking a global table's address needs its definition at link time just as a function's does,
    // so a list that is declared but no longer defined fails the link here as well.
    object<Strings>(&genreNames);
    function<vector<StyleCategory>(const Library&)>(&styleCatalogue);
    function<int(const string&)>(&genreRank);
    function<string(std::string_view)>(&toLower);
}

// The motif generator.
static_assert(is<const Controls*, decltype(GenerateOptions::controls)>);
static_assert(is<optional<TimeSignature>, decltype(GenerateOptions::meter)>);
static_assert(is<const Strings*, decltype(GenerateOptions::lanes)>);
static_assert(is<const Pattern*, decltype(GenerateOptions::base)>);
static_assert(is<const vector<std::pair<string, std::int64_t>>*, decltype(GenerateOptions::laneSeeds)>);

void keepMotifs()
{
    function<Pattern(const Style&, std::int64_t, const GenerateOptions&)>(&generatePattern);
    function<vector<optional<Hit>>(const string&, const LaneSpec&, const TimeSignature&, const Controls&, std::int64_t)>(
        &generateLane);
    function<Pattern(const Pattern&)>(&chokeHats);
    function<bool(const string&)>(&isSyncopatedLane);
    function<double(const TimeSignature&, int)>(&offbeatWeight);
    // putLane takes LaneSteps by value, and the model's checks make a vector of optional hits,
    // which is what generateLane returns, convert to LaneSteps implicitly, so that result can be
    // passed straight in.
    function<void(vector<Lane>&, const string&, LaneSteps)>(&putLane);
}

// The song renderer and the project's way to it.
void keepRenderer()
{
    // Everything after the song and the style comes in as a pointer to const, so renderSong can
    // read those inputs but cannot change them through these parameters.
    function<RenderedSong(const Song&, const Style&, const Controls*, const Pattern*, const LaneSeeds*,
                          const vector<Pattern>*)>(&renderSong);
    function<Controls(const Style&, const Song&, const Section&, const Controls*)>(&sectionControls);
    function<double(const Song&, const Section&)>(&sectionBpm);
    // sectionChanceSeed gives an int64_t, the type of the chance seeds that Song and Section store
    // as optionals in the model.
    function<std::int64_t(const Song&, const Section&)>(&sectionChanceSeed);
    function<Pattern(const Pattern&, const Style&, std::int64_t, const Controls&, const Controls&, const TimeSignature&,
                     const LaneSeeds*)>(&adaptMotif);
    function<Pattern(const Pattern&, double)>(&crashDownbeat);
    function<RenderedSong(const Project&, const Style&)>(&renderProject);
}

// Section energy and variations.
static_assert(is<std::function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>, PatternTransform>);
static_assert(is<string, decltype(Variation::name)>);
static_assert(is<double, decltype(Variation::weight)>);
static_assert(is<PatternTransform, decltype(Variation::transform)>);
static_assert(is<Pattern, decltype(TransformResult::pattern)>);
static_assert(is<Strings, decltype(TransformResult::names)>);

void keepVariations()
{
    // The table comes back by const reference, so readers look at it in place and none of its
    // transforms is copied.
    function<const vector<Variation>&()>(&variationTable);
    function<Pattern(const Pattern&, double, const Json&)>(&applyEnergy);
    function<Pattern(const Pattern&, int)>(&thinHats);
    function<Pattern(const Pattern&)>(&hatsToRide);
    function<Pattern(const Pattern&)>(&openHatOffbeats);
    // applyVariations takes its pattern by value, which lets a caller move it in, and returns a
    // TransformResult, a pattern together with a list of names.
    function<TransformResult(Pattern, Pcg32&, double, const LaneSpecs&, const Weights*, const Controls*)>(
        &applyVariations);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varMoveKick);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varDoubleKick);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varShift);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varRemove);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varOpenHat);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&varGhosts);
    function<vector<int>(const Pattern&, const string&)>(&laneHitSteps);
    function<vector<int>(const Pattern&, const LaneSpecs&, const string&)>(&movableSteps);
    function<Pattern(const Pattern&, const string&, int, double)>(&addNeighbourHit);
    function<Pattern(const Pattern&, const string&, int, int)>(&shiftHit);
    function<Pattern(const Pattern&, int)>(&openHatAt);
    function<Pattern(const Pattern&, Pcg32&, double, double, double, const string&)>(&addGhostNotes);
    function<std::pair<double, double>(const LaneSpecs&)>(&snareGhostVelocity);
}

// Section characters.
static_assert(is<string, decltype(Character::name)>);
static_assert(is<string, decltype(Character::group)>);
static_assert(is<double, decltype(Character::weight)>);
static_assert(is<PatternTransform, decltype(Character::transform)>);

void keepCharacters()
{
    function<const vector<Character>&()>(&characterTable);
    // applyCharacters takes its pattern by value too and returns the same TransformResult as
    // applyVariations, with an int64_t and a Weights pointer added to its parameters.
    function<TransformResult(Pattern, Pcg32&, const LaneSpecs&, double, const Strings&, const Controls*, std::int64_t,
                             const Weights*)>(&applyCharacters);
    function<Pattern(const Pattern&, Pattern, const Character&, const Controls*, std::int64_t)>(&keepCharacterHits);
    // hatFigure takes a std::function<bool(double)>, so a lambda, a plain function or any other
    // callable of that shape can serve as that test.
    function<Pattern(const Pattern&, Pcg32&, const std::function<bool(double)>&, double, double, double)>(&hatFigure);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charHats16);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charHats8);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charHatsUpbeat);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charRide);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charPedal);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charKickPush);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charGhosts);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charClap);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charTambourine);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charTomAccent);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charSnarePickup);
    function<Pattern(const Pattern&, Pcg32&, const LaneSpecs&)>(&charOpenLift);
}

// Fill requests, results and keys, and the planning of a fill.
static_assert(is<const Json*, decltype(FillRequest::settings)>);
static_assert(is<double, decltype(FillRequest::humanize)>);
static_assert(is<double, decltype(FillRequest::intensity)>);
static_assert(is<const std::set<string>*, decltype(FillRequest::avoid)>);
static_assert(is<int, decltype(FillRequest::tries)>);
static_assert(is<int, decltype(FillRequest::barIndex)>);
static_assert(is<int, decltype(FillRequest::barCount)>);
static_assert(is<double, decltype(FillRequest::energy)>);
static_assert(is<Pcg32*, decltype(FillRequest::planStream)>);
static_assert(is<string, decltype(FillResult::type)>);
static_assert(is<Pattern, decltype(FillResult::pattern)>);
static_assert(is<int, decltype(FillResult::startStep)>);
// key is a string, the type fillKey returns and the element type of the avoid set, so a key from
// one fill can be looked up in that set.
static_assert(is<string, decltype(FillResult::key)>);
static_assert(is<string, decltype(FillFigure::name)>);
// The figure's function: a plain function of the writer.
static_assert(is<void (*)(Writer&), decltype(FillFigure::draw)>);
// WeightedNames and the Weights used for variations are one type, so the figure factors, velocity
// shapes and build weights share it with the style's variation weights.
static_assert(is<Weights, WeightedNames>);

void keepFillPlanning()
{
    function<string(const Pattern&, int, const string&)>(&fillKey);
    function<const vector<FillFigure>&()>(&fillFigures);
    // figureFamilies is a std::map, so its families iterate in key order whatever order they were
    // written in.
    object<std::map<string, Strings>>(&figureFamilies);
    object<WeightedNames>(&lowEnergyFigureFactors);
    object<WeightedNames>(&highEnergyFigureFactors);
    object<Strings>(&fillZoneLanes);
    object<Strings>(&pickupZoneLanes);
    // renderFill returns an optional, so a caller has to handle a request that yields no fill.
    function<optional<FillResult>(const Pattern&, const string&, Pcg32&, const FillRequest&)>(&renderFill);
    function<int(const string&, int, int)>(&fillStepCount);
    function<int(const string&, int)>(&fillBarCount);
    function<bool(const string&)>(&fillReplacesBar);
    function<FillResult(const Pattern&, const string&, Pcg32&, const Json&, double, double, double)>(&figureFill);
    function<WeightedNames(const Json&, const Writer&, double)>(&figureWeights);
}

// Fill figures and the writer that places their notes.
static_assert(is<Pcg32*, decltype(Writer::stream)>);
static_assert(is<int, decltype(Writer::length)>);
static_assert(is<int, decltype(Writer::stepsPerQuarter)>);
static_assert(is<Strings, decltype(Writer::toms)>);
static_assert(is<bool, decltype(Writer::hasKick)>);
static_assert(is<bool, decltype(Writer::hasClap)>);
static_assert(is<const Json*, decltype(Writer::settings)>);
static_assert(is<double, decltype(Writer::humanize)>);
static_assert(is<double, decltype(Writer::intensity)>);
static_assert(is<double, decltype(Writer::energy)>);
static_assert(is<string, decltype(Writer::shape)>);
static_assert(is<double, decltype(Writer::velStart)>);
static_assert(is<double, decltype(Writer::velEnd)>);
static_assert(is<vector<PlacedHit>, decltype(Writer::placed)>);
static_assert(is<int, decltype(FillCell::step)>);
static_assert(is<bool, decltype(FillCell::accent)>);
static_assert(is<int, decltype(FillCell::group)>);

void keepFillFigures()
{
    object<Strings>(&tomLanes);
    object<WeightedNames>(&velocityShapes);
    object<Strings>(&accentCells4);
    object<Strings>(&accentCells8);
    object<Strings>(&densityCells);
    object<Strings>(&pickupCells);
    object<Strings>(&kickSnareCells);
    keepConstructor<Writer, Pcg32&, int, int, const Strings&, const Json&, double, double, double>();
    method<void(const string&, int, bool, int, double, int)>(&Writer::hit);
    method<int(int, bool)>(&Writer::velocity);
    // voiceAt returns a reference to a string, so a caller must not keep it past the object it
    // refers to; densityCell below returns the same way.
    method<const string&(double, const string&) const>(&Writer::voiceAt);
    method<void(const vector<FillCell>&, bool)>(&Writer::kickUnder);
    method<vector<std::pair<int, int>>() const>(&Writer::quarters);
    method<vector<vector<int>>()>(&Writer::groups);
    method<vector<int>(int, double)>(&Writer::subdivide);
    method<vector<FillCell>(const string&)>(&Writer::rhythm);
    function<const string&(Pcg32&, double)>(&densityCell);
    function<Strings(const Strings&)>(&tomsAmong);
    function<Strings(const Json&)>(&readStringArray);
    function<string(Pcg32&, const WeightedNames&)>(&pickWeightedName);
    // Each figure is a plain void(Writer&) function, exactly the type of FillFigure::draw, so any
    // of them can be stored there without a wrapper.
    function<void(Writer&)>(&figSnareRoll);
    function<void(Writer&)>(&figTomRun);
    function<void(Writer&)>(&figUnison);
    function<void(Writer&)>(&figKickSnare);
    function<void(Writer&)>(&figRoll32);
    function<void(Writer&)>(&figTriplet);
    function<void(Writer&)>(&figAlternate);
    function<void(Writer&)>(&figGroups);
    function<void(Writer&)>(&figAccents);
    function<void(Writer&)>(&figPickup);
}

// Build, drop and stop fills.
static_assert(is<string, decltype(BuildSchedule::name)>);
static_assert(is<vector<BuildStage>, decltype(BuildSchedule::stages)>);
static_assert(is<double, decltype(BuildStage::position)>);
static_assert(is<int, decltype(BuildStage::level)>);

void keepWholeBarFills()
{
    object<Strings>(&buildClearLanes);
    object<Strings>(&hatRideLanes);
    object<vector<BuildSchedule>>(&buildVariants);
    object<WeightedNames>(&buildVariantWeights);
    function<int(double, const Json&, Pcg32&, double, double, double)>(&rampVelocity);
    function<FillResult(const Pattern&, int, int, Pcg32&, Pcg32&, const Json&, double, double)>(&buildFill);
    function<FillResult(const Pattern&, Pcg32&, const Json&, double, double)>(&dropFill);
    function<FillResult(const Pattern&, Pcg32&, const Json&, double, double)>(&stopFill);
}

} // namespace

// main calls every keep function, so none is left unused: an unused internal function may draw a
// warning or be dropped before the link, and with it the references that make a missing definition
// fail.
int main()
{
    keepRandom();
    keepStyles();
    keepCatalogue();
    keepMotifs();
    keepRenderer();
    keepVariations();
    keepCharacters();
    keepFillPlanning();
    keepFillFigures();
    keepWholeBarFills();
}
