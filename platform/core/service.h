// The services that stand between the program and the user or the desktop (message boxes, menus,
// shell open) come in two kinds: a headless one that records each request and answers from a
// script the test sets, and the real one the program installs. These templates hold what all of
// them share.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>

// The answers a test has scripted for the coming requests, in order.
template <class Answer>
class Script {
public:
    void Add(std::initializer_list<Answer> answers) { m_answers.insert(m_answers.end(), answers); }
    std::size_t Pending() const { return m_answers.size(); }
    void Clear() { m_answers.clear(); }
    // Takes the next answer into answer; false, answer untouched, when the script is used up.
    bool Next(Answer& answer)
    {
        if (m_answers.empty())
            return false;
        answer = m_answers.front();
        m_answers.pop_front();
        return true;
    }

private:
    std::deque<Answer> m_answers;
};

// The service of one kind in force: the process's headless one until another is installed.
// Use it from one source file of the service, so that the process has one copy.
template <class Service, class Headless>
class ServiceInForce {
public:
    static Headless& HeadlessService()
    {
        static Headless headless;
        return headless;
    }
    static Service& Get() { return s_installed ? *s_installed : HeadlessService(); }
    // Installing nullptr puts the headless one back. Returns the service that was in force.
    static Service* Set(Service* service)
    {
        Service* previous = &Get();
        s_installed = service;
        return previous;
    }

private:
    static inline Service* s_installed = nullptr;
};
