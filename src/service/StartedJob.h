#pragma once

#include <QPointer>

// Starts a job made and connected by the caller and hands it back weakly: jobs own themselves
// once started and go when they are done.
template <typename Job> QPointer<Job> started(Job *job)
{
    job->start();
    return job;
}
