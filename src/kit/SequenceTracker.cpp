// Hidden tap sequences.
#include "kit/SequenceTracker.h"

std::string SequenceTracker::_sequence;
std::vector<std::shared_ptr<Sequence>> SequenceTracker::sequences;

void SequenceTracker::AddSequence(const std::string& letters, std::function<void(Sequence&)> callback,
                                  const std::string& name) {
    sequences.push_back(std::make_shared<Sequence>(Sequence{name, letters, std::move(callback)}));
}

void SequenceTracker::CheckSequence(const std::string& letter) {
    _sequence += letter;
    for (size_t i = 0; i < sequences.size(); ++i) {
        std::shared_ptr<Sequence> record = sequences[i];  // the callback may clear the list
        if (_sequence.find(record->sequence) == std::string::npos) continue;
        _sequence.clear();
        if (record->callback) record->callback(*record);
        // One sequence per letter: the walk ends at the first match (an empty sequence would
        // otherwise match the emptied taps again).
        return;
    }
}

void SequenceTracker::Clear() {
    for (auto& s : sequences) s->callback = nullptr;
    sequences.clear();
    _sequence.clear();
}

void SequenceTracker::ClearSequence() { _sequence.clear(); }
