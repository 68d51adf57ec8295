// Writes each shell script of a GitHub Actions workflow to a file of its own,
// for .ci/lint to give to shellcheck: every step's run:, and the prepare: and
// run: of vmactions' VM steps (run by sh there). Prints a line a script:
// FILE <tab> SHELL <tab> WHERE. Each file starts with blank lines, so that
// its line numbers are the workflow's, and each ${{ }} expression becomes a
// plain word, as shellcheck knows no expressions. A step whose shell
// shellcheck cannot read (PowerShell, cmd, csh) fails the run.
//
// usage: NODE_PATH=<folder with yaml> node .ci/workflow_scripts.js WORKFLOW FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const YAML = require('yaml');

const [workflow, folder] = process.argv.slice(2);
if (!workflow || !folder) {
    console.error('usage: node .ci/workflow_scripts.js WORKFLOW FOLDER');
    process.exit(2);
}
const lines = new YAML.LineCounter();
const document = YAML.parseDocument(fs.readFileSync(workflow, 'utf8'), { lineCounter: lines });
if (document.errors.length > 0) {
    for (const error of document.errors) {
        console.error(`${workflow}: ${error.message}`);
    }
    process.exit(1);
}

let problems = 0;
function problem(message) {
    console.error(`${workflow}: ${message}`);
    problems += 1;
}

// The shell shellcheck checks a script with, from a `shell:` value such as
// "bash", "sh -e {0}" or "msys2 {0}" (MSYS2's bash); null for any other.
function checkedShell(shell) {
    const program = String(shell).trim().split(/\s+/)[0];
    return { bash: 'bash', sh: 'sh', msys2: 'bash' }[program] || null;
}

// A runner's own default shell: PowerShell on Windows, bash elsewhere. A
// runs-on made of matrix values counts as Windows if any value says so.
function runnerShell(job) {
    const runsOn = JSON.stringify(job.get('runs-on') ?? '');
    const candidates = runsOn.includes('${{') ? JSON.stringify(job.getIn(['strategy', 'matrix']) ?? '') : runsOn;
    return /windows/i.test(candidates) ? 'pwsh' : 'bash';
}

// The line of the workflow on which a script's text starts.
function firstLine(node) {
    const { line } = lines.linePos(node.range[0]);
    return node.type === 'BLOCK_LITERAL' || node.type === 'BLOCK_FOLDED' ? line + 1 : line;
}

let count = 0;
function write(node, shell, where) {
    if (!YAML.isScalar(node) || typeof node.value !== 'string') {
        problem(`${where}: not a script`);
        return;
    }
    const checked = checkedShell(shell);
    if (!checked) {
        problem(`${where}: shellcheck cannot read a script for the shell '${shell}'`);
        return;
    }
    const script = node.value.replace(/\$\{\{[\s\S]*?\}\}/g, (expression) =>
        'GITHUB_EXPRESSION' + '\n'.repeat(expression.split('\n').length - 1));
    count += 1;
    const file = path.join(folder, `${String(count).padStart(3, '0')}.${checked}`);
    fs.writeFileSync(file, '\n'.repeat(firstLine(node) - 1) + script);
    console.log(`${file}\t${checked}\t${where}`);
}

const workflowShell = document.getIn(['defaults', 'run', 'shell']);
const jobs = document.get('jobs');
if (!YAML.isMap(jobs)) {
    problem('no jobs');
    process.exit(1);
}
for (const { key, value: job } of jobs.items) {
    const jobShell = job.getIn(['defaults', 'run', 'shell']) ?? workflowShell ?? runnerShell(job);
    const steps = job.get('steps');
    for (const [index, step] of (YAML.isSeq(steps) ? steps.items : []).entries()) {
        const where = `job ${key.value}, step ${index + 1}${step.get('name') ? ` (${step.get('name')})` : ''}`;
        const run = step.get('run', true);
        if (run) {
            write(run, step.get('shell') ?? jobShell, `${where}, run`);
        }
        // A FreeBSD (or other BSD) VM's scripts, run by sh with usesh, by csh without.
        if (/^vmactions\//.test(String(step.get('uses') ?? ''))) {
            const shell = step.getIn(['with', 'usesh']) === true ? 'sh' : 'csh';
            for (const input of ['prepare', 'run']) {
                const script = step.getIn(['with', input], true);
                if (script) {
                    write(script, shell, `${where}, with.${input}`);
                }
            }
        }
    }
}
process.exit(problems > 0 ? 1 : 0);
